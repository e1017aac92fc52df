/*
 * Shows one photo of the tip form in a black, aspect-fit image view, with back and delete buttons
 * in the navigation bar. Delete removes that same image object from the form's imageArray, has the
 * form redraw its photos and pops the preview. Taps on the photo toggle the navigation bar, and
 * each appearance shows the bar again.
 */
#include "news/ShowBigPicViewController.h"

#include <algorithm>

#include "core/UINavigationItem_margin.h"
#include "news/BaoliaoViewController.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

using platform::Rect;

namespace {

// A 41 x 29 bar button that calls `action` on the preview while it lives.
std::shared_ptr<platform::BarButtonItem> barButton(ShowBigPicViewController& screen,
                                                   void (ShowBigPicViewController::*action)())
{
    auto button = std::make_shared<platform::Button>(Rect{0, 0, 41, 29});
    button->addAction(platform::ControlEvent::TouchUpInside,
                      [call = platform::weakCall(&screen, action)](platform::Control&) { call(); });
    return std::make_shared<platform::BarButtonItem>(button);
}

} // namespace

void ShowBigPicViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto left = barButton(*this, &ShowBigPicViewController::back);
    // customView is the Button that barButton made, so the cast holds.
    std::static_pointer_cast<platform::Button>(left->customView)->setImage(platform::Image::named("leftBack"));
    UINavigationItem_margin::setLeftBarButtonItem(navigationItem(), left);
    auto right = barButton(*this, &ShowBigPicViewController::deletePicAction);
    std::static_pointer_cast<platform::Button>(right->customView)->setTitle("删除");
    UINavigationItem_margin::setRightBarButtonItem(navigationItem(), right);

    // Phones before system 7 lay the view out below the status bar.
    double height = platform::Device::screenSize().height;
    if (platform::Device::systemMajorVersion() < 7)
        height -= 20;
    // The image view is 320 points wide whatever the screen, and fits the whole photo inside it.
    bigPic = std::make_shared<platform::ImageView>(Rect{0, 0, 320, height});
    bigPic->setBackgroundColor(platform::Color::black());
    bigPic->setImage(picImage);
    // Interaction is enabled so the tap recognizer added below receives taps.
    bigPic->setUserInteractionEnabled(true);
    bigPic->setContentMode(platform::ContentMode::AspectFit);
    view()->addSubview(bigPic);
    bigPic->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        [call = platform::weakCall(this, &ShowBigPicViewController::handlePanGesture)](auto&) { call(); }));
}

void ShowBigPicViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Each appearance brings back a bar that a tap had hidden.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, animated);
}

void ShowBigPicViewController::handlePanGesture()
{
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(!stack->isNavigationBarHidden(), true);
}

void ShowBigPicViewController::deletePicAction()
{
    if (baoliaoCtr) {
        auto& photos = baoliaoCtr->imageArray;
        // shared_ptr equality compares stored pointers, so only the very image that was opened
        // matches, and only its first occurrence is removed.
        auto found = std::find(photos.begin(), photos.end(), picImage);
        if (found != photos.end())
            photos.erase(found);
        // The form redraws its photos even when the image was not found.
        baoliaoCtr->showSelectedImageArr();
    }
    // The preview closes whether or not a form was set.
    back();
}

void ShowBigPicViewController::back()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
