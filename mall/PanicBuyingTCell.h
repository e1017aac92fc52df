#pragma once

#include <memory>
#include <string>

#include "mall/PanicBuyingModel.h"
#include "mall/PanicBuyingTCellDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// A row of the flash sale, 85 points high, made from its layout
// "PanicBuyingTCell": the goods' picture, name and shop, the sale price in the
// theme colour, the price before the sale struck through, and at the right
// either the buy button or the sold-out mark "已抢完".
//
// On the running tab the buy button can be tapped while stock is left (its
// tag is the row plus 200); on the coming tab it shows grey and takes no tap.
class PanicBuyingTCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "PanicBuyingTCell";
    static constexpr int kPurchaseTagBase = 200;

    using platform::TableViewCell::TableViewCell;
    std::string className() const override { return "PanicBuyingTCell"; }

    // A new row from the layout.
    static std::shared_ptr<PanicBuyingTCell> loadFromLayout();

    void awakeFromNib() override;
    const std::shared_ptr<PanicBuyingModel>& model() const { return model_; }
    void setModel(std::shared_ptr<PanicBuyingModel> model);
    void setDelegate(std::weak_ptr<PanicBuyingTCellDelegate> delegate) { delegate_ = std::move(delegate); }
    // The buy button's action: hands the button to the delegate.
    void handlePurchaseButtonAction(platform::Button& button);

    std::shared_ptr<platform::ImageView> displayImage;
    std::shared_ptr<platform::Label> goodsNameLabel;
    std::shared_ptr<platform::Label> shopNameLabel;
    std::shared_ptr<platform::Label> currentPriceLabel;
    std::shared_ptr<platform::Label> orignPriceLabel;
    std::shared_ptr<platform::Button> purchaseButton;
    std::shared_ptr<platform::Button> activityStateButton;

private:
    std::shared_ptr<PanicBuyingModel> model_;
    std::weak_ptr<PanicBuyingTCellDelegate> delegate_;
};
