#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"

namespace platform {
class Image;
class ImageView;
} // namespace platform

class BaoliaoViewController;

// One photo of the tip form full size, with a button that deletes it from the
// form. A tap on the photo shows or hides the navigation bar.
class ShowBigPicViewController : public BaseViewController {
public:
    std::string className() const override { return "ShowBigPicViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The right bar button: the photo leaves the form and the preview closes.
    void deletePicAction();
    // The left bar button.
    void back();
    void handlePanGesture();

    // The form whose photo shows, and the photo: the same image object that
    // the form's imageArray holds.
    std::shared_ptr<BaoliaoViewController> baoliaoCtr;
    std::shared_ptr<platform::Image> picImage;
    std::shared_ptr<platform::ImageView> bigPic;
};
