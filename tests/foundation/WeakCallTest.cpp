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
