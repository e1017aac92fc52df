/*
 * Checks that carousel pictures requested after launch obey the stored picture switch and the
 * network kind. With the flag "open", a carousel laid out on a mobile connection requests nothing,
 * while on Wi-Fi it fetches its picture once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/net/Reachability.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"

using namespace platform;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

TEST(CarouselPicturesTest, TheLaunchPutsCarouselPicturesUnderThePictureSwitch)
{
    AppHarness app;
    app.server().setReply("/pic.png", 200, Image::filled(4, 3, Color::red())->pngData(), "image/png");
    app.launch();

    struct Case {
        const char* flag;
        int network;
        bool loads;
    };
    // Each row adds a fresh carousel, and the count and mark taken before it let the row see only
    // its own fetch.
    const Case cases[] = {{"open", Reachability::kViaMobile, false}, {"open", Reachability::kViaWiFi, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " on network " + std::to_string(c.network));
        UserDefaults::standard().setString("downloadPictureFlg", c.flag);
        Reachability::setStatus(c.network);
        std::size_t before = app.server().requestCount("/pic.png");
        const auto mark = markRequests(app.server());

        auto carousel = std::make_shared<Carousel>(Rect{0, 0, 320, 160});
        carousel->setImageURLs({app.server().url("/pic.png")});
        app.window()->addSubview(carousel);
        carousel->layoutIfNeeded();
        ASSERT_TRUE(platform::testing::waitForRequests());

        if (c.loads) {
            EXPECT_EQ(app.server().requestCount("/pic.png"), before + 1);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), "/pic.png", mark));
        }
        carousel->removeFromSuperview();
    }
    // Restores the network status so later tests do not inherit the last row's Wi-Fi setting.
    Reachability::reset();
}
