#pragma once

#include <memory>
#include <string>

#include "core/ScrollViewCellDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
class CollectionViewFlowLayout;
}

// The mall tab's home: a collection screen made with its layout.
class DuzedudaZozaCViewController : public platform::ViewController, public ScrollViewCellDelegate {
public:
    explicit DuzedudaZozaCViewController(std::shared_ptr<platform::CollectionViewFlowLayout> layout);
    std::string className() const override { return "DuzedudaZozaCViewController"; }

    // A tap on a banner picture (its view's tag is 201 plus the banner's
    // index): pushes the goods page with the banner's link, favourite flag and
    // goods id, opened from a mall list.
    void handleImageAction(platform::GestureRecognizer& tap, const ScrollModel::Lists& array) override;

    const std::shared_ptr<platform::CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }

private:
    std::shared_ptr<platform::CollectionViewFlowLayout> layout_;
};
