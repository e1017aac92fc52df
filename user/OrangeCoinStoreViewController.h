#pragma once

#include <string>

#include "core/BaseViewController.h"
#include "core/ScrollViewCellDelegate.h"

// The coin store "vu商城".
class OrangeCoinStoreViewController : public BaseViewController, public ScrollViewCellDelegate {
public:
    std::string className() const override { return "OrangeCoinStoreViewController"; }

    // A tap on a banner picture (its view's tag is 201 plus the banner's
    // index): pushes the goods page with the banner's link and goods id, as
    // coin goods.
    void handleImageAction(platform::GestureRecognizer& tap, const ScrollModel::Lists& array) override;
};
