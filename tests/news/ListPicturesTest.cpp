#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "devserver/SampleRoutes.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"
#include "tests/support/AppHarness.h"

namespace {

std::string listPicturesSampleData()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

} // namespace

// A server that hands out its original photographs as thumbnails: each
// picture of the launch (the advert, the list rows, the headline carousel)
// is a large one. Every view shows its picture at the size it shows it, no
// larger, and the rows still show their pictures.
TEST(ListPicturesTest, ALaunchOfLargePicturesShowsEachAtTheSizeOfItsView)
{
    AppHarness app;
    app.server().loadSampleData(listPicturesSampleData());
    devserver::SampleRoutes::install(app.server(), listPicturesSampleData());
    constexpr int kWidth = 1600, kHeight = 1200;
    const std::string large = platform::Image::filled(kWidth, kHeight, platform::Color::blue())->jpegData(0.8);
    app.server().handlePrefix("GET", "/site/upload/", [large](const devserver::RecordedRequest&) {
        return devserver::Reply{200, large, "image/jpeg", {}};
    });
    app.launch();
    app.ui().wait(4);  // the launch advert goes
    ASSERT_TRUE(platform::testing::waitForRequests());

    int remote = 0;
    for (const auto& shown : app.ui().visiblePictures()) {
        if (shown.image->pictureSize() != platform::PixelSize{kWidth, kHeight})
            continue;  // a bundle picture
        ++remote;
        const platform::Size points = shown.view->bounds().size();
        const platform::PixelSize view = platform::Device::pixelsShowing(points);
        SCOPED_TRACE(shown.view->className() + " of " + std::to_string(points.width) + " x "
                     + std::to_string(points.height) + " points");
        // The picture covers the view and no more: one of its sides is the view's.
        EXPECT_TRUE(shown.image->pixelWidth() <= view.width || shown.image->pixelHeight() <= view.height)
            << "holds " << shown.image->pixelWidth() << " x " << shown.image->pixelHeight() << " pixels";
    }
    EXPECT_GE(remote, 4) << "the rows show their pictures\n" << app.ui().dump();
}
