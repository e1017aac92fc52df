#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The success header of the payment-success and exchange-success pages: the
// "payOK" picture and a prompt, both in the theme colour.
class PayOKTableHeaderView : public platform::View {
public:
    static constexpr double kHeight = 130;

    PayOKTableHeaderView();
    std::string className() const override { return "PayOKTableHeaderView"; }

    std::shared_ptr<platform::Label> promptLabel;
    std::shared_ptr<platform::ImageView> promptImgView;
};
