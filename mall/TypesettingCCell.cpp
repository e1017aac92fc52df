/*
 * Shows a subject tile's picture, loaded from the record's address, and passes a tap to a weakly
 * held delegate together with the record's index path.
 */
#include "mall/TypesettingCCell.h"

#include "core/UIImageView_WebCache.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ImageView.h"

void TypesettingCCell::configureSubviews()
{
    // The cell answers a tap itself, so its content passes touches on to it.
    contentView()->setUserInteractionEnabled(false);
    imageView = std::make_shared<platform::ImageView>();
    imageView->setBackgroundColor(platform::Color::rgb255(241, 241, 241));
    // The picture also lets touches through, so the cell's own touchesEnded sees the tap.
    imageView->setUserInteractionEnabled(false);
    contentView()->addSubview(imageView);
}

void TypesettingCCell::setModel(std::shared_ptr<TypesettingModel> model)
{
    model_ = std::move(model);
    if (model_)
        UIImageView_WebCache::setImageWithURL(imageView, platform::json::textValue(model_->Image));
}

void TypesettingCCell::touchesEnded(const platform::Touch& touch)
{
    // With no delegate left or no record, the tap goes on to the base cell like any other touch.
    // The weak link keeps the tile from holding its screen alive.
    auto delegate = delegate_.lock();
    if (delegate && model_) {
        delegate->handleTypesettingAction(model_->indexPath);
        return;
    }
    BaseCollectionViewCell::touchesEnded(touch);
}
