#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DecodeBudget.h"
#include "platform/graphics/Image.h"
#include "platform/net/FailedImageAddresses.h"
#include "platform/net/FormRequest.h"
#include "platform/net/ImageDecodeQueue.h"
#include "platform/net/NetSettings.h"
#include "platform/net/TransferDriver.h"
#include "platform/net/WebImageCache.h"
#include "platform/net/WebImageManager.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/TempHome.h"
#include "platform/testing/Wait.h"
#include "tests/pictures/TestPictures.h"

using namespace platform;
using platform::testing::waitFor;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// A view larger than the test's pictures, which it shows whole.
constexpr PixelSize kShown{200, 200};

struct Delivery {
    std::shared_ptr<Image> image;
    bool fromCache = false;
    bool onMainThread = false;
};

// Keeps every picture thread busy until released (at the latest when it goes),
// so that a test can tell a picture's decoding to wait for its cue.
class PictureThreadsHeld {
public:
    PictureThreadsHeld()
    {
        for (int i = 0; i < ImageDecodeQueue::kThreads; ++i)
            ImageDecodeQueue::shared().post([gate = gate_] { gate.wait(); });
    }
    ~PictureThreadsHeld() { release(); }
    void release()
    {
        if (!released_)
            release_.set_value();
        released_ = true;
    }

private:
    std::promise<void> release_;
    std::shared_future<void> gate_ = release_.get_future().share();
    bool released_ = false;
};

class WebImageTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        server.setReply("/red.png", 200, Image::filled(4, 3, Color::red())->pngData(), "image/png");
        server.setReply("/blue.jpg", 200, Image::filled(5, 5, Color::blue())->jpegData(0.9), "image/jpeg");
        server.setReply("/page.html", 200, "<html>not a picture</html>", "text/html");
    }
    // Starts a load for `owner` that records what it delivers.
    void load(const std::shared_ptr<void>& owner, const std::string& path, std::vector<Delivery>& into,
              unsigned options = 0)
    {
        WebImageManager::shared().load(owner, url(path), kShown, options,
                                       [&into](const std::shared_ptr<Image>& image, bool fromCache) {
                                           into.push_back({image, fromCache, RunLoop::main().isMainThread()});
                                       });
    }

    platform::testing::TempHome home;
    std::shared_ptr<int> cell = std::make_shared<int>(1);
    std::shared_ptr<int> otherCell = std::make_shared<int>(2);
};

} // namespace

TEST_F(WebImageTest, DownloadsOnceThenServesFromMemoryAndDisk)
{
    auto& cache = WebImageCache::shared();
    std::vector<Delivery> got;
    load(cell, "/red.png", got);
    EXPECT_TRUE(got.empty()) << "a download is delivered later";
    ASSERT_TRUE(waitFor([&] { return !got.empty(); }));
    ASSERT_TRUE(got[0].image);
    EXPECT_FALSE(got[0].fromCache);
    EXPECT_EQ(got[0].image->pixelWidth(), 4);
    EXPECT_EQ(cache.diskCount(), 1);
    EXPECT_GT(cache.diskSize(), 0u);
    EXPECT_EQ(cache.diskPath(), home.path() / "Library/Caches/ImageCache");

    load(otherCell, "/red.png", got);
    ASSERT_EQ(got.size(), 2u) << "a memory hit is delivered at once";
    EXPECT_TRUE(got[1].fromCache);
    EXPECT_EQ(got[1].image, got[0].image);

    // The disk copy is read and decoded away from the main thread, and handed over later.
    cache.clearMemory();
    load(cell, "/red.png", got);
    EXPECT_EQ(got.size(), 2u);
    ASSERT_TRUE(waitFor([&] { return got.size() == 3; }));
    EXPECT_TRUE(got[2].fromCache);
    EXPECT_EQ(got[2].image->pixelHeight(), 3);
    EXPECT_EQ(server.requestCount("/red.png"), 1u);

    // Skipping the cache goes to the network even for a cached picture.
    load(cell, "/red.png", got, WebImageManager::kSkipCache);
    ASSERT_TRUE(waitFor([&] { return got.size() == 4; }));
    EXPECT_FALSE(got[3].fromCache);
    EXPECT_EQ(server.requestCount("/red.png"), 2u);

    cache.clearMemory();
    cache.clearDisk();
    EXPECT_EQ(cache.diskCount(), 0);
    const auto skipped = markRequests(server);
    load(cell, "/red.png", got, WebImageManager::kSkipNetwork);
    ASSERT_TRUE(waitFor([&] { return got.size() == 5; }));
    EXPECT_FALSE(got[4].image) << "nothing cached and the network skipped";
    EXPECT_TRUE(receivedNothing(server, "/red.png", skipped));
    for (const auto& delivery : got)
        EXPECT_TRUE(delivery.onMainThread);
}

TEST_F(WebImageTest, APictureDecodedAwayFromTheMainThreadReachesOnlyAnOwnerStillThere)
{
    std::vector<Delivery> got;
    load(cell, "/red.png", got);
    ASSERT_TRUE(waitFor([&] { return !got.empty(); }));
    WebImageCache::shared().clearMemory();

    // Two owners ask for the disk copy; the first goes before its picture is
    // handed over (the second may find it in memory already).
    std::vector<Delivery> kept;
    std::vector<Delivery> lost;
    auto leaving = std::make_shared<int>(3);
    load(leaving, "/red.png", lost);
    leaving.reset();
    load(otherCell, "/red.png", kept);
    ASSERT_TRUE(waitForRequests());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].fromCache);
    EXPECT_EQ(kept[0].image->pixelWidth(), 4);
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(WebImageManager::shared().pendingCount(), 0u);
}

TEST_F(WebImageTest, ANewLoadForTheSameOwnerCancelsTheOldOne)
{
    server.delay("/blue.jpg", 0.3);
    std::vector<Delivery> got;
    load(cell, "/blue.jpg", got);
    load(cell, "/red.png", got);
    EXPECT_EQ(WebImageManager::shared().pendingCount(), 1u);
    ASSERT_TRUE(waitFor([&] { return !got.empty(); }));
    ASSERT_TRUE(waitForRequests());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].image->pixelWidth(), 4) << "only the newer picture arrives";

    // Cancelling outright, or the owner going away, also means no late delivery.
    load(cell, "/blue.jpg", got, WebImageManager::kSkipCache);
    load(otherCell, "/blue.jpg", got, WebImageManager::kSkipCache);
    WebImageManager::shared().cancel(cell.get());
    otherCell.reset();
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(WebImageManager::shared().pendingCount(), 0u);
}

TEST_F(WebImageTest, APictureDecodedForALoadThatANewerOneReplacedIsNeverHandedOver)
{
    // A cell's download arrives and waits to be decoded.
    PictureThreadsHeld held;
    std::vector<Delivery> got;
    load(cell, "/blue.jpg", got, WebImageManager::kSkipCache);
    ASSERT_TRUE(waitFor([] { return FormRequest::inFlightCount() == 0; }));
    // It is decoded, and its handing over waits for the main thread, which
    // meanwhile reuses the cell for another row's picture.
    held.release();
    ImageDecodeQueue::shared().waitUntilIdle();
    ASSERT_TRUE(WebImageCache::shared().memoryImage(url("/blue.jpg"), kShown)) << "decoded before the cell was reused";
    ASSERT_TRUE(got.empty());
    load(cell, "/red.png", got);

    ASSERT_TRUE(waitForRequests());
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0].image);
    EXPECT_EQ(got[0].image->pixelWidth(), 4) << "the cell shows its own row's picture, not the one before";
    EXPECT_EQ(WebImageManager::shared().pendingCount(), 0u);
}

TEST_F(WebImageTest, WhatIsNoPictureIsDeliveredAsNothingAndNotCached)
{
    server.setReply("/missing.png", 404, Image::filled(1, 1, Color::red())->pngData(), "image/png");
    server.setReply("/truncated.png", 200, Image::filled(20, 20, Color::red())->pngData().substr(0, 40), "image/png");
    server.flood("/endless.png", std::size_t(1) << 40, false);
    for (const char* path : {"/page.html", "/missing.png", "/truncated.png", "/endless.png"}) {
        std::vector<Delivery> got;
        load(cell, path, got);
        ASSERT_TRUE(waitFor([&] { return !got.empty(); }, 15.0)) << path;
        EXPECT_FALSE(got[0].image) << path;
    }
    EXPECT_EQ(WebImageCache::shared().diskCount(), 0);

    std::vector<Delivery> got;
    WebImageManager::shared().load(cell, "", kShown, 0, [&](const std::shared_ptr<Image>&, bool) { got.push_back({}); });
    EXPECT_TRUE(got.empty());
}

TEST_F(WebImageTest, AFailureIsRememberedForWhatItSaysAndCountsOnceHoweverManyViewsWaited)
{
    const std::string red = Image::filled(4, 3, Color::red())->pngData();
    struct Case {
        const char* path;
        std::function<void(devserver::DevServer&, const char* path)> fault;
        bool forTheRun;
    };
    const auto status = [&red](int code) {
        return [&red, code](devserver::DevServer& server, const char* path) {
            server.setReply(path, code, red, "image/png");
        };
    };
    const Case cases[] = {
        // What will fail again is not asked for again in the run.
        {"/404.png", status(404), true},
        {"/410.png", status(410), true},
        {"/page.html", [](devserver::DevServer&, const char*) {}, true},
        {"/truncated.png",
         [](devserver::DevServer& server, const char* path) {
             server.setReply(path, 200, Image::filled(20, 20, Color::red())->pngData().substr(0, 40), "image/png");
         },
         true},
        {"/endless.png", [](devserver::DevServer& server, const char* path) { server.flood(path, 1ull << 40, false); },
         true},
        // What may pass is asked for again after a wait that grows.
        {"/500.png", status(500), false},
        {"/502.png", status(502), false},
        {"/503.png", status(503), false},
        {"/504.png", status(504), false},
        {"/408.png", status(408), false},
        {"/429.png", status(429), false},
        {"/dropped.png",
         [&red](devserver::DevServer& server, const char* path) {
             server.setReply(path, 200, red, "image/png");
             server.closeConnection(path);
         },
         false},
        {"/cut.png",
         [&red](devserver::DevServer& server, const char* path) {
             server.setReply(path, 200, red, "image/png");
             server.closeMidBody(path);
         },
         false},
        {"/stalled.png",
         [&red](devserver::DevServer& server, const char* path) {
             server.setReply(path, 200, red, "image/png");
             server.delay(path, platform::testing::slowed(30));
             // A download gives up after three quarters of a second without progress.
             NetSettings::setTimeoutScale(platform::testing::slowed(0.05));
         },
         false},
    };
    // Shows the address in a view and answers whether it was asked for; the
    // view gets nothing either way.
    const auto show = [&](const char* path, const std::shared_ptr<int>& view) {
        const auto mark = markRequests(server);
        std::vector<Delivery> got;
        load(view, path, got);
        EXPECT_TRUE(waitFor([&] { return !got.empty(); }, 15.0));
        EXPECT_TRUE(got.size() == 1 && !got[0].image);
        return !receivedNothing(server, path, mark);
    };
    const double first = FailedImageAddresses::kFirstWait;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.fault(server, c.path);
        // Two views show the address at once: one request, one failure.
        std::vector<Delivery> got;
        load(cell, c.path, got);
        load(otherCell, c.path, got);
        ASSERT_TRUE(waitFor([&] { return got.size() == 2; }, 15.0));
        EXPECT_FALSE(got[0].image || got[1].image);
        // libcurl itself sends a GET once more, on a new connection, when a
        // reused one ends with nothing.
        EXPECT_GE(server.requestCount(c.path), 1u);
        EXPECT_LE(server.requestCount(c.path), std::string(c.path) == "/dropped.png" ? 2u : 1u);

        EXPECT_FALSE(show(c.path, cell)) << "shown again at once";
        Clock::advance(first - 0.1);
        EXPECT_FALSE(show(c.path, otherCell)) << "shown again before the first wait is over";
        Clock::advance(0.1);
        EXPECT_EQ(show(c.path, cell), !c.forTheRun) << "shown again after the first wait";
        if (c.forTheRun) {
            Clock::advance(FailedImageAddresses::kLongestWait);
            EXPECT_FALSE(show(c.path, cell)) << "shown again after the longest wait";
            continue;
        }
        // Failed twice, the wait is twice as long.
        Clock::advance(first);
        EXPECT_FALSE(show(c.path, otherCell)) << "shown again after the first wait, failed twice";
        Clock::advance(first);
        EXPECT_TRUE(show(c.path, cell)) << "shown again after the second wait";
    }
}

TEST(FailedImageAddressesTest, APassingFailureWaitsLongerEachTimeAndNoLongerThanTheLongestWait)
{
    const double waits[] = {2, 4, 8, 16, 32, 60, 60, 60};
    for (int failures = 1; failures <= static_cast<int>(std::size(waits)); ++failures) {
        SCOPED_TRACE(failures);
        EXPECT_DOUBLE_EQ(FailedImageAddresses::waitAfter(failures), waits[failures - 1]);
    }
    // A failure for the run outlasts any wait; a picture that arrives, or
    // clearing, forgets both kinds.
    FailedImageAddresses failed;
    failed.note("http://p/a.png", FailedImageAddresses::Failure::kPassing, 100);
    failed.note("http://p/b.png", FailedImageAddresses::Failure::kForTheRun, 100);
    EXPECT_TRUE(failed.remembered("http://p/a.png", 101.9));
    EXPECT_FALSE(failed.remembered("http://p/a.png", 102));
    EXPECT_TRUE(failed.remembered("http://p/b.png", 1e9));
    failed.forget("http://p/a.png");
    failed.note("http://p/a.png", FailedImageAddresses::Failure::kPassing, 200);
    EXPECT_FALSE(failed.remembered("http://p/a.png", 202)) << "the wait starts again after a picture";
    failed.clear();
    EXPECT_FALSE(failed.remembered("http://p/b.png", 200));
}

TEST_F(WebImageTest, APictureThatFailedWhileTheServerWasDownComesBackAtItsNextShowAndClearingForgetsFailures)
{
    const std::string red = Image::filled(4, 3, Color::red())->pngData();
    server.setReply("/outage.png", 200, red, "image/png");
    server.fail("/outage.png", 503);
    std::vector<Delivery> got;
    load(cell, "/outage.png", got);
    ASSERT_TRUE(waitFor([&] { return got.size() == 1; }));
    EXPECT_FALSE(got[0].image);

    // The server is back: the next show after the wait gets the picture.
    server.clearFaults();
    load(cell, "/outage.png", got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[1].image) << "within the wait nothing is asked";
    Clock::advance(FailedImageAddresses::kFirstWait);
    load(cell, "/outage.png", got);
    ASSERT_TRUE(waitFor([&] { return got.size() == 3; }));
    ASSERT_TRUE(got[2].image);
    EXPECT_EQ(server.requestCount("/outage.png"), 2u);

    // A missing picture is not asked for again in the run, unless the caches
    // are cleared, which forgets the failures too.
    server.setReply("/gone.png", 404, red, "image/png");
    load(cell, "/gone.png", got);
    ASSERT_TRUE(waitFor([&] { return got.size() == 4; }));
    const auto failed = markRequests(server);
    load(cell, "/gone.png", got);
    EXPECT_TRUE(receivedNothing(server, "/gone.png", failed));
    server.setReply("/gone.png", 200, red, "image/png");
    WebImageManager::shared().forgetFailures();
    load(cell, "/gone.png", got);
    ASSERT_TRUE(waitFor([&] { return got.size() == 6; }));
    EXPECT_TRUE(got[5].image);
    EXPECT_EQ(server.requestCount("/gone.png"), 2u);
}

TEST_F(WebImageTest, APictureThatArrivesStartsItsAddresssWaitsAfresh)
{
    const std::string red = Image::filled(4, 3, Color::red())->pngData();
    server.setReply("/flaky.png", 200, red, "image/png");
    std::vector<Delivery> got;
    const auto show = [&] {
        const auto mark = markRequests(server);
        const std::size_t delivered = got.size();
        load(cell, "/flaky.png", got);
        EXPECT_TRUE(waitFor([&] { return got.size() > delivered; }));
        return !receivedNothing(server, "/flaky.png", mark);
    };
    // A failure, then the picture.
    server.fail("/flaky.png", 503);
    ASSERT_TRUE(show());
    server.clearFaults();
    Clock::advance(FailedImageAddresses::kFirstWait);
    ASSERT_TRUE(show());
    ASSERT_TRUE(got.back().image);

    // Out of the caches, and failing again: the first failure since the
    // picture came waits the first wait, not the second.
    WebImageCache::shared().clearMemory();
    WebImageCache::shared().clearDisk();
    server.fail("/flaky.png", 503);
    ASSERT_TRUE(show());
    EXPECT_FALSE(got.back().image);
    Clock::advance(FailedImageAddresses::kFirstWait);
    EXPECT_TRUE(show()) << "the failure before the picture still counted";
}

TEST_F(WebImageTest, AWaitEndsWithinItsOwnLengthThoughTheClockIsSetBack)
{
    // The phone's clock goes back after a failure, moving the end of the
    // address's wait further ahead than the wait is long: that wait counts as
    // passed, however much shorter than the longest wait it was.
    struct Case {
        const char* path;
        double setBack;
        double waited;
    };
    const Case cases[] = {
        {"/outage-hour.png", 3600, FailedImageAddresses::kLongestWait},
        // The first wait, 2 s, must not become 32 s.
        {"/outage-half-minute.png", 30, FailedImageAddresses::kFirstWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.fail(c.path, 503);
        std::vector<Delivery> got;
        load(cell, c.path, got);
        ASSERT_TRUE(waitFor([&] { return got.size() == 1; }));
        ASSERT_EQ(server.requestCount(c.path), 1u);

        Clock::useVirtual(Clock::now() - c.setBack);
        Clock::advance(c.waited);
        load(cell, c.path, got);
        ASSERT_TRUE(waitFor([&] { return got.size() == 2; }));
        EXPECT_EQ(server.requestCount(c.path), 2u) << "the set-back clock stretched the wait";
    }
}

TEST_F(WebImageTest, ViewsOfOneAddressShareOneDownloadEachGetsItsOwnSizeAndOneCancelledLeavesTheOthers)
{
    server.setReply("/photo.jpg", 200, Image::filled(1600, 1200, Color::blue())->jpegData(0.8), "image/jpeg");
    server.delay("/photo.jpg", 0.3);
    struct View {
        std::shared_ptr<int> owner = std::make_shared<int>(0);
        PixelSize shown;
        std::vector<Delivery> got;
    };
    View views[] = {{.shown = {200, 100}}, {.shown = {750, 300}}, {.shown = {200, 100}}, {.shown = {40, 40}}};
    for (View& view : views)
        WebImageManager::shared().load(view.owner, url("/photo.jpg"), view.shown, 0,
                                       [&view](const std::shared_ptr<Image>& image, bool fromCache) {
                                           view.got.push_back({image, fromCache, true});
                                       });
    // One view leaves before the picture comes, and another is cancelled.
    views[2].owner.reset();
    WebImageManager::shared().cancel(views[3].owner.get());
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(server.requestCount("/photo.jpg"), 1u);
    ASSERT_EQ(views[0].got.size(), 1u);
    ASSERT_EQ(views[1].got.size(), 1u);
    ASSERT_TRUE(views[0].got[0].image && views[1].got[0].image);
    EXPECT_EQ(views[0].got[0].image->pixelWidth(), 200);
    EXPECT_EQ(views[1].got[0].image->pixelWidth(), 750);
    EXPECT_TRUE(views[2].got.empty());
    EXPECT_TRUE(views[3].got.empty());
    EXPECT_EQ(WebImageCache::shared().diskCount(), 1);
    EXPECT_EQ(WebImageManager::shared().pendingCount(), 0u);
}

TEST_F(WebImageTest, ADecodeWaitingForItsShareStopsWhenNoViewWantsItsPicture)
{
    // Another decode holds the whole budget, so a progressive picture's decode waits.
    server.setReply("/progressive.jpg", 200, platform::testing::flatProgressiveJpeg(1000, 1000, 3, 4), "image/jpeg");
    auto& budget = DecodeBudget::shared();
    auto held = budget.take(budget.total());
    std::vector<Delivery> got;
    load(cell, "/progressive.jpg", got);
    ASSERT_TRUE(waitFor([&] { return budget.waiting() == 1; }));

    WebImageManager::shared().cancel(cell.get());
    const bool stopped = waitFor([&] { return budget.waiting() == 0; }, 5.0);
    held = {};
    ImageDecodeQueue::shared().waitUntilIdle();
    EXPECT_TRUE(stopped) << "the decode waited on for a picture that no view wants";
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(WebImageCache::shared().memoryImage(url("/progressive.jpg"), kShown));
}

TEST(FailedImageAddressesTest, KeepsWithinItsBudgetForgettingTheOldestNoted)
{
    FailedImageAddresses failed;
    const std::string path(1000, 'p');
    auto address = [&](int i) { return "http://pictures.example/" + std::to_string(i) + path; };
    // Far more addresses than fit, as a long run of failing pictures gives.
    const int noted = 2 * static_cast<int>(FailedImageAddresses::kBudgetBytes / path.size());
    for (int i = 0; i < noted; ++i) {
        failed.note(address(i), FailedImageAddresses::Failure::kForTheRun, 0);
        ASSERT_LE(failed.bytes(), FailedImageAddresses::kBudgetBytes) << "after " << i;
    }
    EXPECT_FALSE(failed.remembered(address(0), 0)) << "the oldest is forgotten";
    EXPECT_TRUE(failed.remembered(address(noted - 1), 0));
    EXPECT_LT(failed.count(), static_cast<std::size_t>(noted));
}

TEST_F(WebImageTest, DownloadsOfOwnersThatAreGoneAreCancelledBeforeTheNextStarts)
{
    // A fast scroll: cells ask for pictures that stall, then leave. The first
    // four downloads take the host's connections, one after another; the
    // rest wait for one. A cell that comes last shares the oldest download,
    // so the newest load is not the newest download.
    server.delay("/blue.jpg", 30);
    std::vector<Delivery> got;
    std::vector<std::shared_ptr<int>> gone;
    const auto stall = [&](int i) {
        gone.push_back(std::make_shared<int>(i));
        load(gone.back(), "/blue.jpg?" + std::to_string(i), got);
    };
    for (int i = 0; i < TransferDriver::kMaxPerHost; ++i) {
        stall(i);
        ASSERT_TRUE(waitFor([&] { return server.requestCount("/blue.jpg") == static_cast<std::size_t>(i + 1); }));
    }
    constexpr int kWaiting = 12;
    for (int i = TransferDriver::kMaxPerHost; i < TransferDriver::kMaxPerHost + kWaiting; ++i)
        stall(i);
    ASSERT_TRUE(waitFor([] { return FormRequest::inFlightCount() == TransferDriver::kMaxPerHost + kWaiting; }));
    stall(0);
    gone.clear();

    // The cell on screen gets its picture at once, not after the stalled ones,
    // none of which took a connection the others left.
    load(cell, "/red.png", got);
    ASSERT_TRUE(waitFor([&] { return !got.empty(); }, 10.0));
    EXPECT_EQ(got[0].image->pixelWidth(), 4);
    EXPECT_EQ(WebImageManager::shared().pendingCount(), 0u);
    EXPECT_EQ(server.requestCount("/blue.jpg"), static_cast<std::size_t>(TransferDriver::kMaxPerHost));
}

TEST_F(WebImageTest, DiskCacheIsCleanedOfLeftoversOldFilesAndTheLeastRecentBeyondItsSize)
{
    namespace fs = std::filesystem;
    auto& cache = WebImageCache::shared();
    const auto maxBefore = cache.maxDiskBytes();
    const auto picture = Image::filled(2, 2, Color::red());
    const std::string bytes = picture->pngData();
    const auto now = fs::file_time_type::clock::now();
    // Four pictures, each an hour older than the next; the second-oldest is then
    // read, which makes it the most recent.
    for (int i = 0; i < 4; ++i) {
        std::string address = "http://pictures.example/" + std::to_string(i) + ".png";
        cache.store(address, picture, bytes);
        fs::path stored;
        for (const auto& entry : fs::directory_iterator(cache.diskPath()))
            if (fs::last_write_time(entry.path()) > now - std::chrono::minutes(1))
                stored = entry.path();
        fs::last_write_time(stored, now - std::chrono::hours(4 - i));
    }
    cache.clearMemory();
    ASSERT_TRUE(cache.diskImage("http://pictures.example/1.png", kShown));
    // What cut-short writes leave, and a picture older than a week.
    std::ofstream(cache.diskPath() / "0123456789abcdef0123456789abcdef.part") << "half";
    std::ofstream(cache.diskPath() / ".0123456789abcdef0123456789abcdef.tmp-Ab12Cd") << "half";
    std::ofstream(cache.diskPath() / "fedcba9876543210fedcba9876543210") << bytes;
    fs::last_write_time(cache.diskPath() / "fedcba9876543210fedcba9876543210", now - std::chrono::hours(24 * 8));
    ASSERT_EQ(cache.diskCount(), 7);

    cache.setMaxDiskBytes(2 * WebImageCache::kDiskBlockBytes);
    cache.cleanDisk();
    cache.setMaxDiskBytes(maxBefore);

    EXPECT_EQ(cache.diskCount(), 2);
    EXPECT_EQ(cache.diskSize(), 2 * bytes.size());
    cache.clearMemory();
    EXPECT_TRUE(cache.diskImage("http://pictures.example/1.png", kShown));
    EXPECT_TRUE(cache.diskImage("http://pictures.example/3.png", kShown));
}

TEST_F(WebImageTest, TheDiskCacheKeepsWithinItsSizeAsItWritesDroppingTheLeastRecentlyUsed)
{
    namespace fs = std::filesystem;
    auto& cache = WebImageCache::shared();
    const auto maxBefore = cache.maxDiskBytes();
    // Small pictures, each taking one block of the disk, where three fit.
    const auto picture = Image::filled(2, 2, Color::red());
    const std::string bytes = picture->pngData();
    cache.setMaxDiskBytes(3 * WebImageCache::kDiskBlockBytes);
    auto address = [](int i) { return "http://pictures.example/" + std::to_string(i) + ".png"; };
    auto stored = [&](int i) {
        cache.clearMemory();
        return cache.diskImage(address(i), kShown) != nullptr;
    };
    auto store = [&](int i) {
        cache.store(address(i), picture, bytes);
        EXPECT_LE(cache.diskCount(), 3) << "after writing " << i;
    };
    // The first is read again before the fourth comes, so the second and
    // third are the least recently used.
    for (int i = 0; i < 3; ++i)
        store(i);
    ASSERT_TRUE(stored(0));
    store(3);
    store(4);
    EXPECT_EQ(cache.diskCount(), 3);
    EXPECT_EQ(cache.diskSize(), 3 * bytes.size());
    for (int i : {1, 2})
        EXPECT_FALSE(stored(i)) << "dropped: " << i;
    for (int i : {0, 3, 4})
        EXPECT_TRUE(stored(i)) << "kept: " << i;

    // At the next launch the folder is ordered by its files' times, not by
    // the order they were written in: the oldest goes at the first write
    // past the size.
    cache.clearDisk();
    const auto now = fs::file_time_type::clock::now();
    for (int hoursOld : {1, 3, 2}) {
        store(5 + hoursOld);
        for (const auto& entry : fs::directory_iterator(cache.diskPath()))
            if (fs::last_write_time(entry.path()) > now - std::chrono::minutes(1))
                fs::last_write_time(entry.path(), now - std::chrono::hours(hoursOld));
    }
    cache.cleanDisk();
    ASSERT_EQ(cache.diskCount(), 3);
    store(9);
    EXPECT_FALSE(stored(8)) << "the oldest file goes";
    for (int i : {6, 7, 9})
        EXPECT_TRUE(stored(i)) << "kept: " << i;
    cache.setMaxDiskBytes(maxBefore);
}

TEST_F(WebImageTest, WritersOfOneAddressNeverShareAFileBeingWritten)
{
    const auto red = Image::filled(3, 3, Color::red());
    const auto blue = Image::filled(30, 30, Color::blue());
    const std::string address = url("/shared.png");
    auto write = [&](const std::shared_ptr<Image>& picture) {
        const std::string bytes = picture->pngData();
        for (int i = 0; i < 50; ++i)
            WebImageCache::shared().store(address, picture, bytes);
    };
    std::thread first(write, red);
    std::thread second(write, blue);
    first.join();
    second.join();

    EXPECT_EQ(WebImageCache::shared().diskCount(), 1) << "no temporary file is left";
    WebImageCache::shared().clearMemory();
    auto stored = WebImageCache::shared().diskImage(address, kShown);
    ASSERT_TRUE(stored) << "the file is one whole picture";
    EXPECT_TRUE(stored->pixelWidth() == 3 || stored->pixelWidth() == 30);
}

TEST_F(WebImageTest, APictureIsDecodedAndCachedAtTheSizeEachViewShowsIt)
{
    // A photograph of 1600 x 1200 for views of three sizes: each gets no more
    // than covers it, and a view larger than the picture gets it whole.
    server.setReply("/photo.jpg", 200, Image::filled(1600, 1200, Color::blue())->jpegData(0.8), "image/jpeg");
    struct Case {
        const char* name;
        PixelSize shown;
        PixelSize decoded;
    } cases[] = {
        {"a thumbnail", {200, 100}, {200, 150}},
        {"a banner", {750, 300}, {750, 563}},
        {"a view larger than the picture", {2000, 2000}, {1600, 1200}},
    };
    std::vector<std::shared_ptr<int>> owners;
    std::vector<std::shared_ptr<Image>> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Delivery> got;
        owners.push_back(std::make_shared<int>(0));
        WebImageManager::shared().load(owners.back(), url("/photo.jpg"), c.shown, 0,
                                       [&got](const std::shared_ptr<Image>& image, bool fromCache) {
                                           got.push_back({image, fromCache, true});
                                       });
        ASSERT_TRUE(waitFor([&] { return !got.empty(); }));
        ASSERT_TRUE(got[0].image);
        EXPECT_EQ(got[0].image->pixelWidth(), c.decoded.width);
        EXPECT_EQ(got[0].image->pixelHeight(), c.decoded.height);
        EXPECT_DOUBLE_EQ(got[0].image->size().width, 1600) << "laid out as the whole picture";
        first.push_back(got[0].image);
    }
    auto& cache = WebImageCache::shared();
    EXPECT_EQ(cache.memoryCount(), 3u) << "each size is held once, on its own";
    EXPECT_EQ(cache.memoryBytes(), (200u * 150 + 750u * 563 + 1600u * 1200) * 4);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cache.memoryImage(url("/photo.jpg"), cases[i].shown), first[i]) << cases[i].name;

    // The disk copy too is decoded for the view that asks.
    cache.clearMemory();
    auto fromDisk = cache.diskImage(url("/photo.jpg"), {40, 40});
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->pixelWidth(), 53);
    EXPECT_EQ(fromDisk->pixelHeight(), 40);
}

TEST_F(WebImageTest, TheMemoryCacheKeepsWithinItsBudgetDroppingTheLeastRecentlyUsed)
{
    auto& cache = WebImageCache::shared();
    const auto picture = Image::filled(50, 50, Color::red());
    const std::string bytes = picture->pngData();
    const std::size_t each = 50 * 50 * 4;
    cache.setMemoryBudget(3 * each);
    auto address = [](int i) { return "http://pictures.example/" + std::to_string(i) + ".png"; };
    // Five pictures where three fit; the first is looked at again before the
    // fourth comes, so the second and third are the least recently used.
    for (int i = 0; i < 3; ++i)
        cache.store(address(i), picture, bytes);
    ASSERT_TRUE(cache.memoryImage(address(0), kShown));
    cache.store(address(3), picture, bytes);
    cache.store(address(4), picture, bytes);

    EXPECT_LE(cache.memoryBytes(), cache.memoryBudget());
    EXPECT_EQ(cache.memoryBytes(), 3 * each);
    EXPECT_EQ(cache.memoryCount(), 3u);
    for (int i : {0, 3, 4})
        EXPECT_TRUE(cache.memoryImage(address(i), kShown)) << "kept: " << i;
    for (int i : {1, 2})
        EXPECT_FALSE(cache.memoryImage(address(i), kShown)) << "dropped: " << i;
}
