#pragma once

#include "platform/device/PickedMedia.h"

namespace platform {

class ImagePickerController;

// Hears the image picker on the main queue. Every operation is optional; the
// picker does not close itself, its presenter dismisses it.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void didFinishPickingMedia(ImagePickerController& picker, const PickedMedia& media)
    {
        (void)picker;
        (void)media;
    }
    virtual void didCancel(ImagePickerController& picker) { (void)picker; }
};

} // namespace platform
