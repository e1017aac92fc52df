/*
 * Drives touches through a window into gesture recognisers on a panel view and checks which
 * callbacks fire, how many times and in what order. The fixture shows a window and adds a 375 by
 * 300 panel at y 100. It also provides a UiDriver for whole taps and pans. Where timing matters, a
 * test sends touch phases to the window itself and moves Clock forward between them. Each
 * recogniser reports through a lambda that writes into a local counter or log, and the assertions
 * compare that with the expected sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

using namespace platform;
using platform::testing::UiDriver;

namespace {

class GestureTest : public ::testing::Test {
protected:
    // Runs before every test, so each test starts with a fresh panel. Points used later are window
    // points: the panel covers y 100 to 400.
    void SetUp() override
    {
        window->makeKeyAndVisible();
        panel = std::make_shared<View>(Rect{0, 100, 375, 300});
        window->addSubview(panel);
    }

    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<View> panel;
    UiDriver ui;
};

// Gives the lowercase word for a state that the expected logs use. The trailing "?" covers a value
// outside the six listed states, since the switch has no default.
const char* name(GestureState s)
{
    switch (s) {
    case GestureState::Possible: return "possible";
    case GestureState::Began: return "began";
    case GestureState::Changed: return "changed";
    case GestureState::Ended: return "ended";
    case GestureState::Cancelled: return "cancelled";
    case GestureState::Failed: return "failed";
    }
    return "?";
}

} // namespace

TEST_F(GestureTest, TapsGoToTheRecogniserOfTheViewHitAndItsAncestorsButControlsKeepTheirTaps)
{
    std::vector<std::string> heard;
    panel->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) {
        heard.push_back("panel tap");
    }));
    auto button = std::make_shared<Button>(Rect{10, 10, 100, 40});
    button->setTitle("登 录");
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { heard.push_back("button"); });
    panel->addSubview(button);
    auto child = std::make_shared<View>(Rect{200, 10, 100, 100});
    panel->addSubview(child);

    // With the panel at y 100, the button covers x 10–110 and y 110–150, and the child covers x
    // 200–300 and y 110–210, all in window points. So (60,130) hits the button, (250,150) hits the
    // child, and y 500 lies below the panel's bottom edge at 400.
    struct Case {
        Point at;
        std::vector<std::string> expected;
    } cases[] = {
        {{60, 130}, {"button"}},         // on the button: the control keeps its tap
        {{250, 150}, {"panel tap"}},     // on a plain child: the ancestor's recogniser
        {{60, 500}, {}},                 // outside the panel
    };
    for (const auto& c : cases) {
        heard.clear();
        ui.tapAt(c.at);
        EXPECT_EQ(heard, c.expected) << c.at.x << "," << c.at.y;
    }

    // A finger that leaves the button well behind before lifting is no tap.
    heard.clear();
    // Starts where the first case tapped, but lifts at y 300, far outside the button's 110–150
    // band.
    ui.pan({60, 130}, {60, 300});
    EXPECT_TRUE(heard.empty());
}

TEST_F(GestureTest, DoubleTapNeedsTwoTapsWithinTheInterval)
{
    int taps = 0;
    auto recognizer = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; });
    recognizer->setNumberOfTapsRequired(2);
    panel->addGestureRecognizer(recognizer);
    // Two taps with no clock advance between them complete one double tap.
    ui.tapAt({100, 200});
    ui.tapAt({100, 200});
    EXPECT_EQ(taps, 1);
    // The third tap starts a new sequence, but the clock passes kMaximumInterval before the fourth
    // tap. The pair never completes, so the count stays at 1.
    ui.tapAt({100, 200});
    Clock::advance(TapGestureRecognizer::kMaximumInterval + 0.01);
    ui.tapAt({100, 200});
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, LongPressBeginsAfterItsMinimumDurationWithinItsAllowedMovement)
{
    std::vector<std::string> states;
    auto press = std::make_shared<LongPressGestureRecognizer>([&](GestureRecognizer& r) {
        states.push_back(name(r.state()));
    });
    press->setMinimumPressDuration(1.0);
    press->setAllowableMovement(20);
    panel->addGestureRecognizer(press);

    struct Case {
        const char* what;
        double holdBeforeMove;
        double move;
        double holdAfter;
        std::vector<std::string> expected;
    } cases[] = {
        {"lifted too soon", 0.9, 0, 0, {}},
        {"held long enough", 1.0, 0, 0, {"began", "ended"}},
        {"moved within the allowance, then held", 0.5, 15, 0.5, {"began", "ended"}},
        {"moved too far before it began", 0.5, 25, 0.5, {}},
        {"moved after it began", 1.0, 60, 0, {"began", "changed", "ended"}},
    };
    // Each case holds for holdBeforeMove seconds, then moves right by `move` points, then holds
    // for holdAfter seconds before lifting. For example, 0.5 s, then 15 points, then 0.5 s stays
    // within the 20-point allowance and reaches the 1.0 s minimum, so the press begins. The same
    // case with 25 points exceeds the allowance before 1.0 s, so nothing is reported. A 60-point
    // move after the press has begun only reports a change.
    for (const auto& c : cases) {
        states.clear();
        window->sendTouch({TouchPhase::Began, {100, 200}});
        Clock::advance(c.holdBeforeMove);
        // A Moved phase is sent only when the case moves, so the stationary cases are a plain
        // touch-down and lift.
        if (c.move > 0)
            window->sendTouch({TouchPhase::Moved, {100 + c.move, 200}});
        Clock::advance(c.holdAfter);
        window->sendTouch({TouchPhase::Ended, {100 + c.move, 200}});
        EXPECT_EQ(states, c.expected) << c.what;
    }
}

TEST_F(GestureTest, PanReportsBeganChangedEndedWithTheTranslationFromItsStart)
{
    std::vector<std::string> log;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& r) {
        Point t = static_cast<PanGestureRecognizer&>(r).translationInView(nullptr);
        log.push_back(std::string(name(r.state())) + " " + std::to_string(int(t.x)) + "," + std::to_string(int(t.y)));
    });
    panel->addGestureRecognizer(pan);
    window->sendTouch({TouchPhase::Began, {100, 200}});
    window->sendTouch({TouchPhase::Moved, {105, 200}}); // under the 10-point threshold
    // This move, 12,4 from the touch-down, begins the pan. The began entry measures from the
    // touch-down point, not from where the threshold was crossed. The next move reports 50,20, and
    // the end repeats it.
    window->sendTouch({TouchPhase::Moved, {112, 204}});
    window->sendTouch({TouchPhase::Moved, {150, 220}});
    window->sendTouch({TouchPhase::Ended, {150, 220}});
    EXPECT_EQ(log, (std::vector<std::string>{"began 12,4", "changed 50,20", "ended 50,20"}));
}

TEST_F(GestureTest, SwipeIsRecognisedOnlyInItsDirection)
{
    int left = 0;
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++left; });
    swipe->setDirection(SwipeDirection::Left);
    panel->addGestureRecognizer(swipe);
    // Only this pan counts: it goes 200 points left with 10 points of drift. The second pan goes
    // right. The third goes left only 20 points, which the expected total of one treats as no
    // swipe.
    ui.pan({300, 200}, {100, 210});
    ui.pan({100, 200}, {300, 200});
    ui.pan({300, 200}, {280, 200});
    EXPECT_EQ(left, 1);
}
