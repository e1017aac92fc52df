#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"
#include "mall/ClassifyCCellDelegate.h"
#include "mall/ClassifyModel.h"
#include "platform/graphics/Size.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A category of the mall home's grid: a round icon above the category's name.
// The cell is c wide and c + 13 high, with c = (W - 106) / 4 for a screen W
// wide, so four stand in a row.
class ClassifyCCell : public BaseCollectionViewCell {
public:
    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "ClassifyCCell"; }

    // The size of one category in the grid.
    static platform::Size itemSize();

    void configureSubviews() override;
    const std::shared_ptr<ClassifyModel>& model() const { return model_; }
    // Shows the record's icon (the bundle image for the grid's own items, else
    // the picture at its address) and its name.
    void setModel(std::shared_ptr<ClassifyModel> model);
    void setDelegate(std::weak_ptr<ClassifyCCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // A tap on the cell goes to the delegate with the record's index path.
    void touchesEnded(const platform::Touch& touch) override;

    std::shared_ptr<platform::ImageView> imageView;
    std::shared_ptr<platform::Label> textLabel;

private:
    std::shared_ptr<ClassifyModel> model_;
    std::weak_ptr<ClassifyCCellDelegate> delegate_;
};
