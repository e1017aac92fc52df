#pragma once

namespace platform {
class Label;
}

// Told of every press of the quantity stepper, also one that left the
// quantity as it was; the label shows the quantity after the press.
class PurchaseCountTCellDelegate {
public:
    virtual ~PurchaseCountTCellDelegate() = default;

    virtual void addPurchaseCountAction(platform::Label& purchaseCountLabel) = 0;
    virtual void reducePurchaseCountAction(platform::Label& purchaseCountLabel) = 0;
};
