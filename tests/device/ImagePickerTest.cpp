/*
 * Drives an image picker that is presented from a window's root screen, feeds it a photo and a
 * cancel through the testing hooks, and checks camera availability and the photo album. Form is
 * both the presenting screen and the picker's delegate. It keeps whatever it is handed or notes
 * the cancel, and it dismisses the picker in both cases, which is why presented() is empty
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "platform/device/Camera.h"
#include "platform/device/ImagePickerController.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/testing/StandIns.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {
struct Form : ViewController, ImagePickerControllerDelegate {
    std::optional<PickedMedia> picked;
    bool cancelled = false;
    void didFinishPickingMedia(ImagePickerController& picker, const PickedMedia& media) override
    {
        picked = media;
        picker.dismissViewControllerAnimated(false);
    }
    void didCancel(ImagePickerController& picker) override
    {
        cancelled = true;
        picker.dismissViewControllerAnimated(false);
    }
};
} // namespace

TEST(ImagePickerTest, APhotoHandedInReachesThePresentingScreenWithItsOrientation)
{
    auto window = std::make_shared<Window>();
    auto form = std::make_shared<Form>();
    window->setRootViewController(form);
    window->makeKeyAndVisible();
    // With no picker on screen the hook has nowhere to deliver the photo, so it answers false.
    EXPECT_FALSE(platform::testing::handInPhoto(Image::filled(4, 2, Color::red()))) << "no picker is shown";

    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(ImagePickerSource::Camera);
    picker->setAllowsEditing(true);
    picker->setDelegate(form->sharedAs<ImagePickerControllerDelegate>());
    form->presentViewController(picker, false);
    RunLoop::main().drain();
    ASSERT_EQ(ImagePickerController::presented(), picker);

    ASSERT_TRUE(platform::testing::handInPhoto(Image::filled(40, 20, Color::red()), ImageOrientation::Right));
    // Handing in the photo only queues the delivery. The delegate hears of it when the main run
    // loop is drained.
    EXPECT_FALSE(form->picked);
    RunLoop::main().drain();
    ASSERT_TRUE(form->picked);
    EXPECT_EQ(form->picked->originalImage->orientation(), ImageOrientation::Right);
    // A 40×20 photo tagged Right is expected back as 20×40, because the orientation swaps width
    // and height. The edited copy is expected at 20×20, the square of the shorter side.
    EXPECT_EQ(form->picked->originalImage->size(), (Size{20, 40}));
    EXPECT_EQ(form->picked->editedImage->size(), (Size{20, 20}));
    EXPECT_FALSE(ImagePickerController::presented());

    form->presentViewController(std::make_shared<ImagePickerController>(), false);
    // The second picker is reached through presentedViewController and cancelled with no drain in
    // between. The cancel hook is therefore expected to find a picker as soon as it is presented.
    std::static_pointer_cast<ImagePickerController>(form->presentedViewController())
        ->setDelegate(form->sharedAs<ImagePickerControllerDelegate>());
    ASSERT_TRUE(platform::testing::cancelPhotoPicker());
    RunLoop::main().drain();
    EXPECT_TRUE(form->cancelled);
}

TEST(ImagePickerTest, CameraAvailabilityAndTheAlbum)
{
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSource::Camera));
    Camera::setAvailable(false);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSource::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSource::PhotoLibrary));

    auto photo = Image::filled(2, 2, Color::blue());
    // The save runs on another thread and is joined before the album is read. The album should
    // then hold exactly that one image.
    std::thread saver([photo] { PhotoAlbum::save(photo); });
    saver.join();
    ASSERT_EQ(PhotoAlbum::saved().size(), 1u);
    EXPECT_EQ(PhotoAlbum::saved()[0], photo);
}
