#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

class OrdersClassifyModel;
class OrdersDetailSectionHeaderViewDelegate;

namespace platform {
class Button;
}

// The header of the mall order detail's last section: one wide button that
// offers what the order's state allows (pay, ask for a refund, comment) or,
// greyed and inert, tells the state that allows nothing more.
class OrdersDetailSectionHeaderView : public platform::View {
public:
    static constexpr double kHeight = 50;

    explicit OrdersDetailSectionHeaderView(const platform::Rect& frame = {0, 0, 0, kHeight});
    std::string className() const override { return "OrdersDetailSectionHeaderView"; }

    // Titles and colours the button by the order's state.
    void setModel(std::shared_ptr<OrdersClassifyModel> model);
    const std::shared_ptr<OrdersClassifyModel>& model() const { return model_; }
    // Tells the delegate, when there is one, that the button was pressed.
    void handlePayBtnAction();

    std::shared_ptr<platform::Button> payButton;
    std::weak_ptr<OrdersDetailSectionHeaderViewDelegate> delegate;

private:
    std::shared_ptr<OrdersClassifyModel> model_;
};
