/*
 * Builds the picker's screen and sends the user's choice or cancel to its delegate. For the camera
 * source the screen is a black finder with only a cancel button. For the library and the album it
 * is a top bar over a scrolling grid of picturesOnOffer(), in which each cell's tap calls pick().
 * pick() and cancel() post the delegate call to the main queue through a weak pointer, so a picker
 * released before delivery produces no call.
 */
#include "platform/device/ImagePickerController.h"

#include <algorithm>

#include "platform/device/Camera.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

// The bar height and the gap are in points. There are four columns in the grid.
constexpr double kPickerBarHeight = 64;
constexpr int kPickerColumns = 4;
constexpr double kPickerGap = 2;

// A few photos of the stand-in's own: a sky, a sun and the land below, in
// the colours of a morning, noon, dusk and night.
const std::vector<std::shared_ptr<Image>>& standInPhotos()
{
    // The lambda runs once, on the first call, and every later call shares its result. A scene
    // whose makeImage() fails is skipped, so fewer than six photos may come back.
    static const std::vector<std::shared_ptr<Image>> photos = [] {
        struct Scene {
            Color sky, sun, land;
        };
        const Scene scenes[] = {
            {Color::rgb255(135, 190, 235), Color::rgb255(255, 220, 90), Color::rgb255(90, 160, 80)},
            {Color::rgb255(70, 140, 220), Color::rgb255(255, 245, 200), Color::rgb255(200, 170, 110)},
            {Color::rgb255(240, 140, 90), Color::rgb255(255, 90, 60), Color::rgb255(80, 70, 90)},
            {Color::rgb255(25, 30, 70), Color::rgb255(240, 240, 220), Color::rgb255(30, 50, 40)},
            {Color::rgb255(200, 220, 235), Color::rgb255(255, 255, 255), Color::rgb255(60, 110, 150)},
            {Color::rgb255(150, 200, 160), Color::rgb255(250, 200, 70), Color::rgb255(120, 90, 60)},
        };
        std::vector<std::shared_ptr<Image>> made;
        for (const auto& scene : scenes) {
            ImageContext context({160, 120}, 2);
            context.fill({0, 0, 160, 120}, scene.sky);
            context.fillEllipse({100, 18, 34, 34}, scene.sun);
            context.fill({0, 80, 160, 40}, scene.land);
            if (auto photo = context.makeImage())
                made.push_back(photo);
        }
        return made;
    }();
    return photos;
}

} // namespace

std::vector<std::shared_ptr<Image>> ImagePickerController::picturesOnOffer()
{
    auto saved = PhotoAlbum::saved();
    // Reverses the album's order, then appends the built-in scenes after the saved pictures.
    std::vector<std::shared_ptr<Image>> offered(saved.rbegin(), saved.rend());
    const auto& own = standInPhotos();
    offered.insert(offered.end(), own.begin(), own.end());
    return offered;
}

void ImagePickerController::viewDidLoad()
{
    const Size screen = Device::screenSize();
    auto root = view();
    // The button actions capture a weak pointer so they do not keep the controller alive.
    // static_pointer_cast back to ImagePickerController is sound because this object is one.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto cancelButton = std::make_shared<Button>();
    cancelButton->setTitle("取消");
    cancelButton->titleLabel()->setFont(Font::system(17));
    cancelButton->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto picker = std::static_pointer_cast<ImagePickerController>(weak.lock()))
            picker->cancel();
    });

    // The camera layout ends here with an early return, so none of the grid or bar below is built.
    if (source_ == ImagePickerSource::Camera) {
        // The finder fills the screen above the bar of the camera's buttons.
        root->setBackgroundColor(Color::black());
        cancelButton->setFrame({10, screen.height - 70, 60, 50});
        cancelButton->setTitleColor(Color::white());
        root->addSubview(cancelButton);
        return;
    }

    root->setBackgroundColor(Color::white());
    auto grid = std::make_shared<ScrollView>(Rect{0, kPickerBarHeight, screen.width, screen.height - kPickerBarHeight});
    grid->setBackgroundColor(Color::white());
    grid->setAlwaysBounceVertical(true);
    // The cell side splits the width, less three gaps, into four. On a 320-point screen it is (320
    // - 6) / 4 = 78.5. Picture 5 then sits in column 1, row 1, at x 80.5 and y 82.5.
    const double side = (screen.width - kPickerGap * (kPickerColumns - 1)) / kPickerColumns;
    const auto pictures = picturesOnOffer();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto column = static_cast<double>(i % kPickerColumns);
        const auto row = static_cast<double>(i / kPickerColumns);
        auto cell = std::make_shared<Button>(
            Rect{column * (side + kPickerGap), kPickerGap + row * (side + kPickerGap), side, side});
        cell->setBackgroundImage(pictures[i]);
        cell->addAction(ControlEvent::TouchUpInside, [weak, picture = pictures[i]](Control&) {
            if (auto picker = std::static_pointer_cast<ImagePickerController>(weak.lock()))
                picker->pick(picture);
        });
        grid->addSubview(cell);
    }
    // Ceiling division gives the rows: six pictures give (6 + 3) / 4 = 2. With a side of 78.5 the
    // content height is 2 + 2 * 80.5 = 163.
    const auto rows = static_cast<double>((pictures.size() + kPickerColumns - 1) / kPickerColumns);
    grid->setContentSize({screen.width, kPickerGap + rows * (side + kPickerGap)});
    root->addSubview(grid);

    auto bar = std::make_shared<View>(Rect{0, 0, screen.width, kPickerBarHeight});
    bar->setBackgroundColor(Color::rgb255(247, 247, 247));
    // The title is inset 70 points on each side, which leaves room for the cancel button at the
    // right.
    auto title = std::make_shared<Label>(Rect{70, 20, screen.width - 140, 44});
    title->setText(source_ == ImagePickerSource::SavedPhotosAlbum ? "相机胶卷" : "照片");
    title->setFont(Font::boldSystem(17));
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);
    cancelButton->setFrame({screen.width - 60, 20, 60, 44});
    cancelButton->setTitleColor(Color::rgb255(0, 122, 255));
    bar->addSubview(cancelButton);
    // A half-point rule along the bottom of the bar divides it from the grid.
    auto line = std::make_shared<View>(Rect{0, kPickerBarHeight - 0.5, screen.width, 0.5});
    line->setBackgroundColor(Color::rgb255(200, 200, 200));
    bar->addSubview(line);
    root->addSubview(bar);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSource source)
{
    // Only the camera depends on the Camera flag. Every other source answers true.
    return source != ImagePickerSource::Camera || Camera::isAvailable();
}

// A null image is ignored. With editing allowed, the edited picture is the centred square of the
// shorter side. For 400 by 300 that is side 300 at (50, 0). The media is copied into the posted
// closure, and the delegate hears it on a later main-queue turn.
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

// Uses the same weak-pointer, posted delivery as pick(), but calls didCancel.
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

// Finds the key window's root, then that root's visible leaf. The dynamic cast yields null when
// the top screen is not a picker.
std::shared_ptr<ImagePickerController> ImagePickerController::presented()
{
    auto window = Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    return root ? std::dynamic_pointer_cast<ImagePickerController>(root->visibleLeafViewController()) : nullptr;
}

} // namespace platform
