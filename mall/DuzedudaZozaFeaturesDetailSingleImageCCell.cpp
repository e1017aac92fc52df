/*
 * Makes the cover cell of a subject page. configureSubviews lays a button over the theme-coloured
 * cell, layoutSubviews keeps the button full size, and setModel clears the old picture. It then
 * has WebImageManager fetch the picture named in SubImage and sets it as the button's background
 * when it arrives.
 */
#include "mall/DuzedudaZozaFeaturesDetailSingleImageCCell.h"

#include "core/RQAppDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/net/WebImageManager.h"
#include "platform/ui/Device.h"
#include "platform/ui/Button.h"

void DuzedudaZozaFeaturesDetailSingleImageCCell::configureSubviews()
{
    SingleImageCCell::configureSubviews();
    contentView()->setBackgroundColor(RQAppDelegate::getChooseColor());
    // The button starts at the cell's bounds and is resized in layoutSubviews.
    displayButton = std::make_shared<platform::Button>(bounds());
    // The cover only shows: a tap on it does nothing.
    displayButton->setUserInteractionEnabled(false);
    contentView()->addSubview(displayButton);
}

void DuzedudaZozaFeaturesDetailSingleImageCCell::layoutSubviews()
{
    SingleImageCCell::layoutSubviews();
    displayButton->setFrame({0, 0, bounds().width, bounds().height});
}

void DuzedudaZozaFeaturesDetailSingleImageCCell::setModel(std::shared_ptr<DuzedudaZozaFeaturesDetailSingleImageModel> model)
{
    model_ = std::move(model);
    // Clearing first means a reused cell shows the theme colour, not the previous subject's cover,
    // while the new one loads.
    displayButton->setBackgroundImage(nullptr);
    if (!model_)
        return;
    // The picture is fetched without holding the main thread; the button shows
    // it once it has come, the theme colour until then.
    std::weak_ptr<platform::Button> button = displayButton;
    platform::WebImageManager::shared().load(displayButton, platform::json::textValue(model_->SubImage),
                                             platform::Device::pixelsShowing(displayButton->bounds().size()), 0,
                                             [button](const std::shared_ptr<platform::Image>& image, bool) {
                                                 // A null image leaves the background clear, so the
                                                 // theme colour keeps showing.
                                                 if (auto shown = button.lock(); shown && image)
                                                     shown->setBackgroundImage(image);
                                             });
}
