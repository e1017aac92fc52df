#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class OrdersClassifyCellDelegate;
class OrdersClassifyModel;

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// One order of the order list: picture, goods name, price and count, and by
// the order's state a state text, a use text, the voucher code, and the
// option button that pays an unpaid order or comments a used one.
class OrdersClassifyCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrdersClassifyCell";
    static constexpr double kHeight = 75;

    OrdersClassifyCell();
    std::string className() const override { return "OrdersClassifyCell"; }

    void setModel(std::shared_ptr<OrdersClassifyModel> model);
    // Tells the delegate of a pay or comment press; other states do nothing.
    void handlePayAction();
    void prepareForReuse() override;

    std::shared_ptr<platform::ImageView> orderImage;
    std::shared_ptr<platform::Label> nameLabel;
    std::shared_ptr<platform::Label> priceLabel;
    std::shared_ptr<platform::Label> countLabel;
    std::shared_ptr<platform::Label> tradeStatus;
    std::shared_ptr<platform::Label> useStatusLabel;
    std::shared_ptr<platform::Button> optionButton;
    std::shared_ptr<platform::Label> couponLabel;
    std::shared_ptr<OrdersClassifyModel> model;
    std::weak_ptr<OrdersClassifyCellDelegate> delegate;

private:
    void showOption(const std::string& title, bool enabled);
};
