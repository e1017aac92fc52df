/*
 * Tests a presented ScanViewController by feeding it codes, taps and timer ticks. Each test
 * launches the app, presents the scanner modally and waits out the transition. SetUp subscribes to
 * kScanViewPush and records each posted object as a string, so a test can compare every text the
 * scanner posted. Call closed() only after the action that should dismiss the scanner, because it
 * waits one transition before it checks.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Camera.h"
#include "platform/device/CodeScanner.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/StandIns.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Transition.h"
#include "tests/support/AppHarness.h"
#include "user/ScanViewController.h"

namespace {

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        // The token lives as long as the fixture; std::any_cast throws if a posting carries
        // anything but a std::string.
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            ScanViewController::kScanViewPush,
            [this](const platform::Notification& n) { posted.push_back(std::any_cast<std::string>(n.object)); });
    }

    std::shared_ptr<ScanViewController> present()
    {
        auto scanner = std::make_shared<ScanViewController>();
        app.ui().topScreen()->presentViewController(scanner, true);
        // Waiting one transition duration lets the animated presentation finish before the
        // scanner's session and views are read.
        app.ui().wait(platform::Transition::kDuration);
        return scanner;
    }

    bool closed(const std::shared_ptr<ScanViewController>& scanner)
    {
        app.ui().wait(platform::Transition::kDuration);
        // Closed means both that nothing presents the scanner any more and that it is no longer
        // the top screen.
        return !scanner->presentingViewController() && app.ui().topScreen() != scanner;
    }

    AppHarness app;
    platform::ObserverToken observer;
    std::vector<std::string> posted;
};

} // namespace

TEST_F(ScanTest, OnlyTheFirstCodeIsPostedAndTheScannerClosesWithTheCameraOff)
{
    auto scanner = present();
    ASSERT_TRUE(scanner->captureSession());
    std::vector<std::string> handed;
    scanner->block = [&](const std::string& text) { handed.push_back(text); };
    // The session is kept here because the scanner is expected to drop its own pointer after a
    // read, and the test still checks that the camera stopped.
    auto camera = scanner->captureSession();

    // Two codes in one picture, then a second picture before the first result is taken.
    scanner->captureOutput({{platform::CodeFormat::EAN13, "5901234123457"}, {platform::CodeFormat::QR, "http://x/"}});
    // Only the first code of the first picture should count: the second code and this later
    // picture must reach neither the notification nor the block.
    scanner->captureOutput({{platform::CodeFormat::QR, "http://late/"}});
    EXPECT_EQ(posted, std::vector<std::string>{"5901234123457"});
    EXPECT_EQ(handed, std::vector<std::string>{"5901234123457"});
    EXPECT_FALSE(camera->isRunning());
    EXPECT_FALSE(scanner->captureSession());
    EXPECT_FALSE(scanner->scanView());
    EXPECT_TRUE(closed(scanner));
}

TEST_F(ScanTest, ACodeTheCameraSeesIsReadThroughTheStandInAndCancelPostsNothing)
{
    auto scanner = present();
    ASSERT_TRUE(platform::testing::showCodeToScanner("http://127.0.0.1/ui/page?id=7"));
    app.ui().wait(0.1);
    EXPECT_EQ(posted, std::vector<std::string>{"http://127.0.0.1/ui/page?id=7"});
    EXPECT_TRUE(closed(scanner));

    posted.clear();
    scanner = present();
    auto camera = scanner->captureSession();
    ASSERT_TRUE(app.ui().tap("取  消"));
    EXPECT_TRUE(closed(scanner));
    EXPECT_FALSE(camera->isRunning());
    // After a cancel no scanner is running, so showing a code is expected to fail and post
    // nothing.
    EXPECT_FALSE(platform::testing::showCodeToScanner("http://after/")) << "no scanner runs any more";
    EXPECT_TRUE(posted.empty());
}

TEST_F(ScanTest, WithoutACameraOnlyTheCancelButtonShows)
{
    platform::Camera::setAvailable(false);
    auto scanner = present();
    EXPECT_FALSE(scanner->captureSession());
    EXPECT_FALSE(scanner->boxImageView());
    EXPECT_FALSE(scanner->scanView());
    ASSERT_TRUE(app.ui().tap("取  消"));
    EXPECT_TRUE(closed(scanner));
}

TEST_F(ScanTest, TheLineTurnsAtTheBottomOfTheFrameAndAtItsTop)
{
    auto scanner = present();
    const double frameHeight = scanner->boxImageView()->frame().height;
    // For example, a 300-point frame on a screen 667 points high gives a bottom of 300 - 10 = 290;
    // the line's deepest y must fall in [290, 291).
    const double bottom = frameHeight - platform::Device::screenSize().height * 10 / 667;
    double lowest = 0, highest = 1e9;
    bool turnedUp = false;
    // One full round trip and a little more, tick by tick as the timer drives it.
    for (int tick = 0; tick < 2 * static_cast<int>(frameHeight) + 10; ++tick) {
        scanner->scanViewMove();
        const double y = scanner->scanView()->frame().y;
        lowest = std::max(lowest, y);
        // highest only counts positions after the first upward turn, so the starting y cannot pass
        // the top check on its own.
        if (scanner->isMovingUp())
            turnedUp = true;
        if (turnedUp)
            highest = std::min(highest, y);
    }
    EXPECT_TRUE(turnedUp);
    EXPECT_GE(lowest, bottom);
    EXPECT_LT(lowest, bottom + 1);
    // Exactly 0 requires the upward run to stop at the frame's top without overshooting.
    EXPECT_EQ(highest, 0);
    EXPECT_FALSE(scanner->isMovingUp()) << "turned downwards again at the top";
}
