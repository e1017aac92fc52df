/*
 * Tests MallReplyCheck::responseDataIsNormalWithInfo, which reads the Code of a mall server's
 * parsed JSON reply, returns a result string and may show an alert over the screen it is given.
 * The fixture resets CommonInstance around each test and puts an OrderScreen on a navigation stack
 * in a shown key window, so alerts and pushed screens have somewhere to appear, and UiDriver reads
 * them back. Code 0 gives "0", codes starting with 1 give "1" with the reply's Message in an
 * alert, codes starting with 4 give "4" with a prompt to log in again, and the other replies
 * tested give "-2" with no alert.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "core/CommonInstance.h"
#include "core/MallReplyCheck.h"
#include "core/ReloginPrompt.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Names itself so navigationStack can list it.
class OrderScreen : public BaseViewController {
public:
    std::string className() const override { return "OrderScreen"; }
};

// A mall screen on a navigation stack in a shown window.
class MallReplyCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before and after so no state from another test changes the outcome.
        CommonInstance::reset();
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Hidden so the next test's window is the one shown.
        window->setHidden(true);
        CommonInstance::reset();
    }

    // Members are built in declaration order: stack takes screen as its root, so screen must be
    // declared before it.
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Device::screenBounds());
    std::shared_ptr<OrderScreen> screen = std::make_shared<OrderScreen>();
    std::shared_ptr<platform::NavigationController> stack = std::make_shared<platform::NavigationController>(screen);
    platform::testing::UiDriver ui;
};

TEST_F(MallReplyCheckTest, AnswersByTheCodesFirstDigitAndShowsItsAlert)
{
    struct Case {
        const char* reply;
        const char* result;
        const char* alertMessage; // nullptr: no alert
        std::vector<std::string> buttons;
    };
    // A 4 code shows the fixed other-device message whatever its Message says, with a cancel
    // button before the confirm.
    const Case cases[] = {
        {R"({"Code": 0, "Data": []})", "0", nullptr, {}},
        {R"({"Code": "0"})", "0", nullptr, {}},
        {R"({"Code": 10001, "Message": "库存不足"})", "1", "库存不足", {"确认"}},
        {R"({"Code": "12", "Message": "请填写地址"})", "1", "请填写地址", {"确认"}},
        {R"({"Code": 40001, "Message": "ignored"})", "4", ReloginPrompt::kOtherDeviceMessage, {"取消", "确认"}},
        // Only a code that reads 0 is a success, whatever its first digit.
        {R"({"Code": "00"})", "0", nullptr, {}},
        {R"({"Code": "012"})", "-2", nullptr, {}},
        {R"({"Code": -3})", "-2", nullptr, {}},
        {R"({"Code": "-40001"})", "-2", nullptr, {}},
        {R"({"Code": "-0"})", "-2", nullptr, {}},
        {R"({"Code": 2})", "-2", nullptr, {}},
        // Codes that are no integer are unreadable, never a success or a refusal.
        {R"({"Code": "0k"})", "-2", nullptr, {}},
        {R"({"Code": 0.5})", "-2", nullptr, {}},
        {R"({"Code": 1.0e4})", "-2", nullptr, {}},
        {R"({"Code": true})", "-2", nullptr, {}},
        {R"({"Code": null, "Message": "x"})", "-2", nullptr, {}},
        {R"({"Message": "x"})", "-2", nullptr, {}},
        {R"([{"Code": 0}])", "-2", nullptr, {}},
        {"null", "-2", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(MallReplyCheck::responseDataIsNormalWithInfo(nlohmann::json::parse(c.reply), screen), c.result);
        auto alert = ui.alert();
        ASSERT_EQ(static_cast<bool>(alert), c.alertMessage != nullptr);
        if (alert) {
            EXPECT_EQ(alert->title(), "提示");
            EXPECT_EQ(alert->message(), c.alertMessage);
            EXPECT_EQ(alert->buttonTitles(), c.buttons);
            // Button 0 closes the alert so the next case starts with none; for the relogin prompt
            // that is cancel, so no login opens.
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
}

TEST_F(MallReplyCheckTest, ACallerThatShowsTheMessageItselfGetsNoRefusalAlert)
{
    // Silent still returns "1" but leaves showing the Message to the caller.
    EXPECT_EQ(MallReplyCheck::responseDataIsNormalWithInfo(nlohmann::json::parse(R"({"Code": 10001, "Message": "m"})"),
                                                           screen, MallReplyCheck::RefusalAlert::Silent),
              "1");
    EXPECT_FALSE(ui.alert());
}

TEST_F(MallReplyCheckTest, TheOtherDevicePromptOpensTheLoginOnTheCheckingScreensStack)
{
    auto detail = std::make_shared<OrderScreen>();
    // A second screen is pushed and passed in, so the login must land on top of it rather than on
    // the root.
    stack->pushViewController(detail, false);
    EXPECT_EQ(MallReplyCheck::responseDataIsNormalWithInfo(nlohmann::json::parse(R"({"Code": "40002"})"), detail), "4");
    // Confirm is the prompt's second button and opens the login screen.
    ASSERT_TRUE(ui.answerAlert("确认"));
    ui.wait(platform::Transition::kDuration);
    EXPECT_EQ(ui.navigationStack(), (std::vector<std::string>{"OrderScreen", "OrderScreen", "LoginViewController"}));
}

} // namespace
