/*
 * Tests the Carousel's paging and timing. Clock::advance drives its turn timer, which turns one
 * page every three seconds and wraps from the last picture to the first through copies kept at
 * both ends. The fixture swaps the image loader for a recorder and puts the carousel in a window.
 * The tests cover pausing while a finger is down or the run loop is tracking, tap reporting, empty
 * and uneven lists, and the timer's lifetime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "Touches.h"

using namespace platform;

namespace {

// Records each index the carousel reports for a tap, in order, so a test can check both the
// sequence and the range.
struct Taps : CarouselDelegate {
    std::vector<int> indexes;
    void carouselDidSelectItemAtIndex(Carousel&, int index) override { indexes.push_back(index); }
};

class CarouselTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stub only records the URL each page asks for. The lambda captures this, so TearDown
        // clears the loader before the fixture is destroyed.
        Carousel::setImageLoader([this](const std::shared_ptr<ImageView>&, const std::string& url) {
            loaded.push_back(url);
        });
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        // Pages are 320 wide, so a content offset x of 320 is the real first page, just after the
        // leading copy. The tap point (160, 100) lies inside this frame.
        carousel = std::make_shared<Carousel>(Rect{0, 64, 320, 150});
        carousel->setDelegate(taps);
        window->addSubview(carousel);
    }
    void TearDown() override { Carousel::setImageLoader(nullptr); }

    // Clears loaded afterwards, so requests made while filling do not count toward a test's
    // expectations.
    void fill(std::vector<std::string> urls, std::vector<std::string> titles)
    {
        carousel->setTitles(std::move(titles));
        carousel->setImageURLs(std::move(urls));
        loaded.clear();
    }
    int dot() const { return carousel->pageControl()->currentPage(); }
    void tapPicture() { touches::tap(*window, {160, 100}); }

    std::vector<std::string> loaded;
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
    std::shared_ptr<Window> window;
    std::shared_ptr<Carousel> carousel;
    platform::testing::UiDriver driver;
};

} // namespace

TEST_F(CarouselTest, TurnsOnePageEveryIntervalRoundFromTheLastToTheFirst)
{
    carousel->setTitles({"头条一", "头条二", "头条三"});
    // Three pictures make five pages, with the last picture copied before the first and the first
    // copied after the last, which gives the load order 3, 1, 2, 3, 1.
    carousel->setImageURLs({"http://pic/1.jpg", "http://pic/2.jpg", "http://pic/3.jpg"});
    // Every page's picture is asked for, the copies at the ends included.
    EXPECT_EQ(loaded, (std::vector<std::string>{"http://pic/3.jpg", "http://pic/1.jpg", "http://pic/2.jpg",
                                                "http://pic/3.jpg", "http://pic/1.jpg"}));
    EXPECT_TRUE(driver.shows("头条一"));
    EXPECT_FALSE(driver.shows("头条二")); // the other pages are scrolled out of sight

    // Waits add up. At 2.9 s the carousel is still on page 0, and at 3.0 s it turns to 1. After
    // that it turns every 3 s, and index 2 wraps to 0.
    struct Step {
        double wait;
        int index;
        const char* title;
    } steps[] = {{2.9, 0, "头条一"}, {0.1, 1, "头条二"}, {3, 2, "头条三"}, {3, 0, "头条一"}, {3, 1, "头条二"}};
    for (const auto& s : steps) {
        Clock::advance(s.wait);
        EXPECT_EQ(carousel->currentIndex(), s.index) << s.wait;
        EXPECT_EQ(dot(), s.index);
        EXPECT_TRUE(driver.shows(s.title)) << s.title;
    }
    // The turn round lands on the real first page, not on its copy at the end.
    Clock::advance(6);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 320);
    EXPECT_NE(driver.dump().find("page=1/3"), std::string::npos);
}

TEST_F(CarouselTest, DraggingStopsTheTurnsAndLiftingTheFingerStartsThemAnew)
{
    fill({"a", "b", "c"}, {});
    Clock::advance(2);
    // The last argument leaves the finger down, so the five seconds below pass with no turn.
    touches::drag(*window, {250, 100}, {200, 100}, 10, false);
    Clock::advance(5);
    EXPECT_EQ(carousel->currentIndex(), 0);
    window->sendTouch({TouchPhase::Ended, {200, 100}}); // a short drag: back to the same page
    // Lifting the finger restarts the full interval: there is no turn at 2.9 s after lifting, and
    // one by 3.1 s.
    Clock::advance(2.9);
    EXPECT_EQ(carousel->currentIndex(), 0);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 320);
    Clock::advance(0.2);
    EXPECT_EQ(carousel->currentIndex(), 1);

    // A drag of another scroll view holds the turn too: the timer waits in the default mode.
    RunLoop::main().setMode(RunLoopMode::Tracking);
    Clock::advance(10);
    EXPECT_EQ(carousel->currentIndex(), 1);
    RunLoop::main().setMode(RunLoopMode::Default);

    // A drag by hand past the last picture comes round to the first.
    touches::drag(*window, {300, 100}, {20, 100}); // to 3
    Clock::advance(0.5);
    touches::drag(*window, {300, 100}, {20, 100}); // onto the copy of 1
    Clock::advance(0.5);
    EXPECT_EQ(carousel->currentIndex(), 0);
    EXPECT_EQ(carousel->scrollView()->contentOffset().x, 320);
}

// The taps fall at 0 s, 3 s and 9 s, on indexes 0, 1 and then (1 + 2) mod 3 = 0. Tapping the title
// "A" reports the same index as the picture.
TEST_F(CarouselTest, ATapReportsTheIndexOfThePictureOnShow)
{
    fill({"a", "b", "c"}, {"A", "B", "C"});
    tapPicture();
    Clock::advance(3);
    tapPicture();
    Clock::advance(6);
    tapPicture();
    EXPECT_EQ(taps->indexes, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(driver.tap("A"));
    EXPECT_EQ(taps->indexes.back(), 0);
}

// Each case walks the pages every 3 s. A single item never turns. Extra titles are never shown.
// Pictures without a title show no title. An empty list makes no items, shows no dots and reports
// no taps. Dots appear only for two or more items.
TEST_F(CarouselTest, EmptySingleAndUnequalListsStayInRange)
{
    struct Case {
        const char* what;
        std::vector<std::string> urls;
        std::vector<std::string> titles;
        int items;
        bool dots;
        std::vector<std::string> titlesShown; // page by page, "" for a page without a title
    } cases[] = {
        {"empty", {}, {"orphan"}, 0, false, {}},
        {"single", {"a"}, {"A"}, 1, false, {"A", "A"}},
        {"more titles than pictures", {"a", "b"}, {"A", "B", "C"}, 2, true, {"A", "B", "A"}},
        {"more pictures than titles", {"a", "b", "c"}, {"A"}, 3, true, {"A", "", "", "A"}},
    };
    for (const auto& c : cases) {
        taps->indexes.clear();
        fill(c.urls, c.titles);
        EXPECT_EQ(carousel->numberOfItems(), c.items) << c.what;
        EXPECT_EQ(carousel->pageControl()->showsDots(), c.dots) << c.what;
        for (std::size_t i = 0; i < c.titlesShown.size(); ++i) {
            if (c.titlesShown[i].empty()) {
                // A page without a title must not show a title borrowed from another page.
                EXPECT_FALSE(driver.shows("A")) << c.what << " page " << i;
            } else {
                EXPECT_TRUE(driver.shows(c.titlesShown[i])) << c.what << " page " << i;
            }
            // Every reported index must stay in the range [0, items), even when the picture and
            // title counts differ.
            tapPicture();
            EXPECT_GE(taps->indexes.back(), 0);
            EXPECT_LT(taps->indexes.back(), c.items) << c.what;
            Clock::advance(3);
        }
        if (c.items == 0) {
            tapPicture();
            EXPECT_TRUE(taps->indexes.empty()) << c.what;
        }
        if (c.items < 2) {
            EXPECT_EQ(carousel->currentIndex(), 0) << c.what; // nothing to turn to
        }
        EXPECT_EQ(driver.shows("orphan"), false) << c.what;
    }
}

// Filling the carousel in a window schedules exactly one timer. Removing it from the window
// unschedules that timer. Adding it back starts the interval from zero, so three seconds later it
// is on index 1.
TEST_F(CarouselTest, TheTimerStopsWhenTheCarouselLeavesItsWindowOrGoes)
{
    const std::size_t before = RunLoop::main().timerCount();
    fill({"a", "b"}, {});
    EXPECT_EQ(RunLoop::main().timerCount(), before + 1);
    carousel->removeFromSuperview();
    EXPECT_EQ(RunLoop::main().timerCount(), before);
    Clock::advance(10);
    EXPECT_EQ(carousel->currentIndex(), 0);

    window->addSubview(carousel);
    Clock::advance(3);
    EXPECT_EQ(carousel->currentIndex(), 1);

    // Going with its window, it takes its timer along; the timer never kept it alive.
    std::weak_ptr<Carousel> weak = carousel;
    carousel.reset();
    window.reset();
    Application::shared().reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(RunLoop::main().timerCount(), before);
    Clock::advance(10);
}
