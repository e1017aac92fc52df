#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SubmitOrdersGoodsDetailModel;

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// The coupon (row 0) and points (other rows) lines of the mall order form. They
// are shown only: nothing of them is sent, and their buttons do not react.
class SubmitOrdersQuanTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SubmitOrdersQuanTCell";

    SubmitOrdersQuanTCell();
    std::string className() const override { return "SubmitOrdersQuanTCell"; }

    void setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> model);
    void setButtonStateWithReduceUserInteractionEnabled(bool reduceEnabled, bool increaseEnabled);

    std::shared_ptr<platform::ImageView> leftImageView;
    std::shared_ptr<platform::Label> descriptionLabel;
    std::shared_ptr<platform::Button> reduceButton;
    std::shared_ptr<platform::Label> integralLabel;
    std::shared_ptr<platform::Button> increaseButton;
    std::shared_ptr<SubmitOrdersGoodsDetailModel> model;
};
