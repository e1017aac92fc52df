#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class PurchaseCountTCellDelegate;
class SubmitOrdersGoodsDetailModel;

namespace platform {
class Button;
class Label;
} // namespace platform

// The quantity stepper: minus, the quantity, plus. The quantity stays between
// 1 and the goods' "OnceMaxCount"; each button is off (and grey) when a press
// could not move the quantity, and the delegate is told of every press.
class PurchaseCountTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PurchaseCountTCell";

    PurchaseCountTCell();
    std::string className() const override { return "PurchaseCountTCell"; }

    // Takes the goods: the most units is their "OnceMaxCount", and the
    // quantity shown is their chosen quantity (1 until one was chosen).
    void setDuzedudaZozaOrderModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> model);
    void handleReduceAction();
    void handleIncreaseAction();

    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::Button> reduceButton;
    std::shared_ptr<platform::Label> purchaseCountLabel;
    std::shared_ptr<platform::Button> increaseButton;
    std::weak_ptr<PurchaseCountTCellDelegate> delegate;
    std::int64_t maxCount = 0;
    std::shared_ptr<SubmitOrdersGoodsDetailModel> duzedudaZozaOrderModel;

private:
    std::int64_t quantity() const;
    void setReduceOn(bool on);
    void setIncreaseOn(bool on);
};
