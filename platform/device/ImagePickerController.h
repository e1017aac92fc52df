#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/ImagePickerControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Image;

enum class ImagePickerSource { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// The phone's photo picker and camera screen, presented modally by the app. The
// photo the user takes or chooses comes from the harness or the runner
// (pick), with the orientation the camera gave it; a cancel likewise.
//
// It looks as a person knows it: the library and the album under a bar with
// their title ("照片", "相机胶卷") and "取消", over a grid of the pictures on
// offer, each picked by a tap; the camera a black finder with "取消" below.
class ImagePickerController : public ViewController {
public:
    std::string className() const override { return "ImagePickerController"; }
    void viewDidLoad() override;

    // What the library and the album offer: the pictures saved to the album
    // in this run, newest first, then a few photos of the stand-in's own.
    static std::vector<std::shared_ptr<Image>> picturesOnOffer();

    // The camera follows Camera::isAvailable; the library and album always are.
    static bool isSourceTypeAvailable(ImagePickerSource source);

    ImagePickerSource sourceType() const { return source_; }
    void setSourceType(ImagePickerSource source) { source_ = source; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Stand-in controls. The user takes or chooses `image`: the delegate hears it
    // on the main queue, with the centred square as the edited picture when
    // editing is allowed.
    void pick(const std::shared_ptr<Image>& image);
    void cancel();
    // The picker on top of the key window's screens, if one is there.
    static std::shared_ptr<ImagePickerController> presented();

private:
    ImagePickerSource source_ = ImagePickerSource::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

} // namespace platform
