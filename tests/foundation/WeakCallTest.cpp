/*
 * Checks platform::weakCall: a callback built from a Screen and one of its members reaches that
 * member while the Screen lives, with bound values first and the call's own arguments after. It
 * holds no ownership of the Screen and may still be called once the Screen is gone. Screen appends
 * every call to heard, so each check compares one string.
 */
#include "platform/foundation/WeakCall.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Base : std::enable_shared_from_this<Base> {
    virtual ~Base() = default;
};

struct Screen : Base {
    std::string heard;
    void hear(const std::string& first, int second) { heard += first + ":" + std::to_string(second) + ";"; }
    void tapped() { heard += "tapped;"; }
    void tappedOn(const std::string& where) { heard += "tapped " + where + ";"; }
    // Built from a raw this, which reaches enable_shared_from_this only through Base.
    std::function<void(int)> callback(const std::string& bound) { return platform::weakCall(this, &Screen::hear, bound); }
};

} // namespace

TEST(WeakCallTest, CallsWhileTheObjectLivesAndNothingAfter)
{
    auto screen = std::make_shared<Screen>();
    std::function<void(int)> later = screen->callback("page");
    std::function<void(const std::string&, int)> unbound = platform::weakCall(screen, &Screen::hear);

    later(2);
    unbound("reply", 7);
    EXPECT_EQ(screen->heard, "page:2;reply:7;");

    std::weak_ptr<Screen> watch = screen;
    screen.reset();
    EXPECT_TRUE(watch.expired()) << "the callbacks must not keep the screen alive";
    later(3);
    unbound("late", 1);
}

// A button hands its action the button; a member that has no use for it is
// called with the bound values alone.
TEST(WeakCallTest, AMemberThatTakesOnlyTheBoundValuesIsCalledWithoutTheCallsArguments)
{
    struct Button {};
    auto screen = std::make_shared<Screen>();
    std::function<void(Button&)> action = platform::weakCall(screen, &Screen::tapped);
    std::function<void(Button&)> bound = platform::weakCall(screen, &Screen::tappedOn, std::string("share"));

    Button button;
    // The Button argument is dropped: tapped takes nothing, and tappedOn takes only the bound
    // string.
    action(button);
    bound(button);
    EXPECT_EQ(screen->heard, "tapped;tapped share;");

    screen.reset();
    action(button);
    bound(button);
}
