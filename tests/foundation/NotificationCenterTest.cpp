/*
 * Checks that the shared notification center calls each observer of a name in the order it was
 * added, passing the posted object and user info. An observer stops being called once its token is
 * destroyed, or removed mid-delivery. The tokens returned by addObserver are kept in locals or a
 * struct for exactly as long as delivery should reach their observers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

using namespace platform;

TEST(NotificationCenterTest, DeliversInRegistrationOrderWithObjectAndInfo)
{
    auto& center = NotificationCenter::defaultCenter();
    std::vector<std::string> heard;
    auto a = center.addObserver("ping", [&](const Notification& n) {
        heard.push_back("a:" + std::any_cast<std::string>(n.object));
    });
    // An observer of a different name sits between the two ping observers, to show it is neither
    // called by the ping post nor disturbs their order.
    auto other = center.addObserver("pong", [&](const Notification&) { heard.push_back("pong"); });
    auto b = center.addObserver("ping", [&](const Notification& n) {
        heard.push_back("b:" + n.userInfo.value("k", std::string()));
    });
    // The object travels as std::any, and any_cast to std::string throws unless it holds exactly
    // that type, so the literal is wrapped in std::string.
    center.post("ping", std::string("3"), {{"k", "v"}});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:3", "b:v"}));
}

TEST(NotificationCenterTest, NothingReachesAnObserverAfterItsOwnerIsGone)
{
    struct Screen {
        int heard = 0;
        ObserverToken token;
    };
    auto& center = NotificationCenter::defaultCenter();
    int total = 0;
    auto screen = std::make_unique<Screen>();
    // Only the token lives in the struct, and the lambda captures total rather than the screen.
    // What stops delivery after reset is therefore the token's destruction, and the count of 0
    // shows it unregistered.
    screen->token = center.addObserver("x", [&total](const Notification&) { ++total; });
    center.post("x");
    EXPECT_EQ(total, 1);
    screen.reset();
    center.post("x");
    EXPECT_EQ(total, 1);
    EXPECT_EQ(center.observerCount("x"), 0u);
}

TEST(NotificationCenterTest, ObserverRemovedDuringDeliveryIsSkipped)
{
    auto& center = NotificationCenter::defaultCenter();
    ObserverToken second;
    int firstCalls = 0, secondCalls = 0;
    auto first = center.addObserver("x", [&](const Notification&) {
        ++firstCalls;
        // Removing the later token from inside the earlier observer must take effect within the
        // same post, so the second observer gets no call.
        second.remove();
    });
    second = center.addObserver("x", [&](const Notification&) { ++secondCalls; });
    center.post("x");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}
