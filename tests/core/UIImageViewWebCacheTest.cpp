/*
 * Tests the UIImageView_WebCache loader against a local test server: which pictures are fetched,
 * when the placeholder stays, and at what pixel size a picture reaches the view. The fixture
 * serves a 4 x 3 red PNG, sets or clears the downloadPictureFlg switch in UserDefaults, and loads
 * into a shared ImageView, waiting for requests before each check. Reachability::setStatus picks
 * the network kind a case runs on. Server marks together with receivedNothing show that an address
 * was not asked for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/CommonInstance.h"
#include "core/UIImageView_WebCache.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebImageCache.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/TempHome.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ImageView.h"

using namespace platform;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

class UIImageViewWebCacheTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        // The server's SetUp runs first. The shared CommonInstance is then reset so that flags
        // such as hasDownAdv from an earlier test do not carry over.
        ServerTest::SetUp();
        CommonInstance::reset();
        // A 4 x 3 all-red PNG; its pixel (0, 0) is what showsRed checks.
        server.setReply("/red.png", 200, Image::filled(4, 3, Color::red())->pngData(), "image/png");
    }

    void setSwitch(const std::optional<std::string>& flag)
    {
        // An absent optional removes the key, which the cases treat apart from any stored word.
        if (flag)
            UserDefaults::standard().setString("downloadPictureFlg", *flag);
        else
            UserDefaults::standard().removeObject("downloadPictureFlg");
    }

    // Shows the red picture in the view and waits until its load is over.
    void showRed(std::shared_ptr<Image> placeholder = nullptr)
    {
        // Loads into the fixture's current view. With no placeholder passed, the view ends on the
        // image named placeholderImage when the picture is held back.
        UIImageView_WebCache::setImageWithURL(view, url("/red.png"), std::move(placeholder));
        ASSERT_TRUE(waitForRequests());
    }

    // Also false when the view has no image, so a held-back or failed load reads as not red.
    bool showsRed() const { return view->image() && view->image()->pixelAt(0, 0) == Image::Pixel{255, 0, 0, 255}; }

    platform::testing::TempHome home;
    std::shared_ptr<ImageView> view = std::make_shared<ImageView>();
};

} // namespace

TEST_F(UIImageViewWebCacheTest, PictureSwitchHoldsPicturesBackOnlyOnMobileData)
{
    // Only the word open on mobile data holds the picture back. The words close or yes, or no
    // stored value at all, let it load, and open still loads on Wi-Fi or with no network.
    struct Case {
        std::optional<std::string> flag;
        int network;
        bool loads;
    } cases[] = {
        {"open", Reachability::kViaMobile, false},
        {"open", Reachability::kViaWiFi, true},
        {"open", Reachability::kNotReachable, true},
        {"close", Reachability::kViaMobile, true},
        {"yes", Reachability::kViaMobile, true},
        {std::nullopt, Reachability::kViaMobile, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag.value_or("(absent)") + " on network " + std::to_string(c.network));
        setSwitch(c.flag);
        Reachability::setStatus(c.network);
        // The count taken before and the mark let each case tell its own request apart from
        // requests made in earlier cases.
        std::size_t before = server.requestCount("/red.png");
        const auto mark = markRequests(server);
        // A new view each round, so a picture shown in the previous case cannot make showsRed
        // true.
        view = std::make_shared<ImageView>();
        showRed();
        if (c.loads) {
            EXPECT_EQ(server.requestCount("/red.png"), before + 1);
        } else {
            EXPECT_TRUE(receivedNothing(server, "/red.png", mark));
        }
        EXPECT_EQ(showsRed(), c.loads);
        if (!c.loads) {
            EXPECT_EQ(view->image(), Image::named("placeholderImage"));
        }
        // Both caches are emptied so the next case has to ask the server again, which is what the
        // before + 1 count relies on.
        WebImageCache::shared().clearMemory();
        WebImageCache::shared().clearDisk();
    }
}

TEST_F(UIImageViewWebCacheTest, HeldBackPicturesSkipTheCacheAndKeepThePlaceholder)
{
    auto placeholder = Image::filled(2, 2, Color::green());
    // The switch is unset here, so this first load goes to the server and fills the cache.
    showRed(placeholder);
    ASSERT_TRUE(showsRed());
    // A picture that reached the view sets hasDownAdv.
    EXPECT_TRUE(CommonInstance::instance().hasDownAdv);

    // The switch is read again at the next picture: the cached copy is not shown either.
    setSwitch("open");
    Reachability::setStatus(Reachability::kViaMobile);
    showRed(placeholder);
    // The view keeps the green placeholder that was passed in, and the request count stays at 1,
    // so the server was not asked again.
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(server.requestCount("/red.png"), 1u);

    Reachability::setStatus(Reachability::kViaWiFi);
    int posted = 0;
    // Counts hasDownAdv notifications; exactly one is expected when the cached picture is shown on
    // Wi-Fi.
    auto token = NotificationCenter::defaultCenter().addObserver("hasDownAdv", [&](const Notification&) { ++posted; });
    showRed(placeholder);
    EXPECT_TRUE(showsRed()) << "from the cache on Wi-Fi";
    EXPECT_EQ(posted, 1);
}

TEST_F(UIImageViewWebCacheTest, PlaceholderStaysWhenThereIsNoPicture)
{
    server.setReply("/missing.png", 404, "");
    // A 404 leaves the placeholder and does not set hasDownAdv.
    UIImageView_WebCache::setImageWithURL(view, url("/missing.png"));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(view->image(), Image::named("placeholderImage"));
    EXPECT_FALSE(CommonInstance::instance().hasDownAdv);

    // Checked without a wait: an empty address sets the placeholder at once.
    UIImageView_WebCache::setImageWithURL(view, "");
    EXPECT_EQ(view->image(), Image::named("placeholderImage")) << "no address shows the placeholder only";

    // A load cancelled for the view never shows its picture.
    UIImageView_WebCache::setImageWithURL(view, url("/red.png"));
    // Cancelled straight after it starts. The wait then lets any late reply arrive, and that reply
    // must still not reach the view.
    UIImageView_WebCache::cancelCurrentImageLoad(*view);
    ASSERT_TRUE(waitForRequests());
    EXPECT_FALSE(showsRed());

    // The view reused for a picture and then for the address that failed:
    // the picture makes way for the placeholder, and the address is not asked
    // for again.
    showRed();
    ASSERT_TRUE(showsRed());
    const auto failed = markRequests(server);
    // The failed address is remembered from the first load, so the view drops the red picture for
    // the placeholder without a new request.
    UIImageView_WebCache::setImageWithURL(view, url("/missing.png"));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(view->image(), Image::named("placeholderImage"));
    EXPECT_TRUE(receivedNothing(server, "/missing.png", failed));
}

TEST_F(UIImageViewWebCacheTest, NoAddressAndTheBareSiteAddressAreNotAskedFor)
{
    const auto mark = markRequests(server);
    // A reply's empty picture path becomes the bare site address, the site's front page.
    Settings::setOverrides({{"CmsSiteBaseUrl", url("/site")}});
    server.setReply("/site", 200, "<html>front page</html>", "text/html");
    server.setReply("/site/upload/red.png", 200, Image::filled(4, 3, Color::red())->pngData(), "image/png");
    // Both the empty address and the bare base must end on the placeholder, with no request for
    // /site.
    for (const std::string& address : {std::string(), url("/site")}) {
        SCOPED_TRACE(address);
        UIImageView_WebCache::setImageWithURL(view, address);
        ASSERT_TRUE(waitForRequests());
        EXPECT_EQ(view->image(), Image::named("placeholderImage"));
    }
    EXPECT_TRUE(receivedNothing(server, "/site", mark));

    UIImageView_WebCache::setImageWithURL(view, url("/site/upload/red.png"));
    ASSERT_TRUE(waitForRequests());
    EXPECT_TRUE(showsRed()) << "a picture under the site is asked for as usual";
}

TEST_F(UIImageViewWebCacheTest, AViewIsGivenThePictureAtTheSizeItShowsNotWhole)
{
    // The screen is 375 x 667 points at 2 pixels a point (Device::reset).
    server.setReply("/photo.png", 200, Image::filled(800, 600, Color::green())->pngData(), "image/png");
    // The expected sizes match scaling each picture evenly until it covers the view's size in
    // pixels. So 800 x 600 over 120 x 90 gives 120 x 90, and 2400 square over 200 x 150 gives 200
    // x 200. Over the 750 x 1334 pixel screen, 2400 square gives 1334 x 1334.
    server.setReply("/photo.jpg", 200, Image::filled(2400, 2400, Color::blue())->jpegData(0.8), "image/jpeg");
    struct Case {
        const char* name;
        Rect frame;
        const char* path;
        int width, height;
    } cases[] = {
        {"a thumbnail of a PNG", {0, 0, 60, 45}, "/photo.png", 120, 90},
        {"a thumbnail of a JPEG", {0, 0, 100, 75}, "/photo.jpg", 200, 200},
        // Not laid out yet when its load starts: the screen bounds it.
        {"a view of no size yet", {0, 0, 0, 0}, "/photo.jpg", 1334, 1334},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = std::make_shared<ImageView>(c.frame);
        UIImageView_WebCache::setImageWithURL(view, url(c.path));
        ASSERT_TRUE(waitForRequests());
        ASSERT_TRUE(view->image());
        ASSERT_NE(view->image(), Image::named("placeholderImage"));
        EXPECT_EQ(view->image()->pixelWidth(), c.width);
        EXPECT_EQ(view->image()->pixelHeight(), c.height);
    }
}
