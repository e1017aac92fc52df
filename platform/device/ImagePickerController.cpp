#include "platform/device/ImagePickerController.h"

#include <algorithm>

#include "platform/device/Camera.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform {

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSource source)
{
    return source != ImagePickerSource::Camera || Camera::isAvailable();
}

void ImagePickerController::pick(const std::shared_ptr<Image>& image)
{
    if (!image)
        return;
    PickedMedia media{image, nullptr};
    if (allowsEditing_) {
        Size size = image->size();
        double side = std::min(size.width, size.height);
        media.editedImage = image->cropped({(size.width - side) / 2, (size.height - side) / 2, side, side});
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    MainQueue::post([weak, media] {
        auto picker = std::static_pointer_cast<ImagePickerController>(weak.lock());
        if (!picker)
            return;
        if (auto delegate = picker->delegate_.lock())
            delegate->didFinishPickingMedia(*picker, media);
    });
}

void ImagePickerController::cancel()
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    MainQueue::post([weak] {
        auto picker = std::static_pointer_cast<ImagePickerController>(weak.lock());
        if (!picker)
            return;
        if (auto delegate = picker->delegate_.lock())
            delegate->didCancel(*picker);
    });
}

std::shared_ptr<ImagePickerController> ImagePickerController::presented()
{
    auto window = Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    return root ? std::dynamic_pointer_cast<ImagePickerController>(root->visibleLeafViewController()) : nullptr;
}

} // namespace platform
