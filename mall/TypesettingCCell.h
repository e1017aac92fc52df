#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"
#include "mall/TypesettingCCellDelegate.h"
#include "mall/TypesettingModel.h"

namespace platform {
class ImageView;
}

// A subject tile of the mall home: the subject's picture, framed by the screen
// to the tile's size.
class TypesettingCCell : public BaseCollectionViewCell {
public:
    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "TypesettingCCell"; }

    void configureSubviews() override;
    const std::shared_ptr<TypesettingModel>& model() const { return model_; }
    // Shows the subject's picture.
    void setModel(std::shared_ptr<TypesettingModel> model);
    void setDelegate(std::weak_ptr<TypesettingCCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // A tap on the tile goes to the delegate with the record's index path.
    void touchesEnded(const platform::Touch& touch) override;

    std::shared_ptr<platform::ImageView> imageView;

private:
    std::shared_ptr<TypesettingModel> model_;
    std::weak_ptr<TypesettingCCellDelegate> delegate_;
};
