/*
 * Drives the reply panel through the app harness. show opens it over the top screen for an Owner
 * delegate, which records what ReplyView::takeText gives when send reaches it. The tests check the
 * panel's layout against the keyboard, closing by Cancel or by a tap beside the panel, and what
 * send does with empty and blank text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "news/ReplyDelegate.h"
#include "news/ReplyView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

namespace reply_view_test {

// taken stays unset until send reaches the delegate, which lets a test tell "nothing sent" apart
// from "sent".
class Owner : public ReplyDelegate {
public:
    void replyBackAction(platform::Button& sendButton) override { taken = ReplyView::takeText(sendButton); }
    std::optional<std::string> taken;
};

class ReplyViewTest : public ::testing::Test {
protected:
    void SetUp() override { app.launch(); }

    std::shared_ptr<ReplyView> show()
    {
        auto panel = ReplyView::show(owner, "评 论", platform::Color::black(), platform::Color::black(),
                                     platform::Color::black());
        // Lets the panel and keyboard finish appearing before the test measures them.
        app.ui().wait(0.5);
        return panel;
    }

    AppHarness app;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};


TEST_F(ReplyViewTest, ThePanelComesOverTheScreenAndFollowsTheKeyboard)
{
    auto panel = show();
    EXPECT_EQ(panel->frame(), (platform::Rect{0, 0, 375, 667 - 64}));
    EXPECT_TRUE(panel->writeTextView()->isFirstResponder());
    EXPECT_EQ(panel->keyboardHeight(), 216);
    // With the 216-point keyboard up, the background image sits above it. Once the keyboard is
    // gone, the image moves below the screen's bottom.
    EXPECT_EQ(panel->bkImage()->frame().y, 667 - 20 - 216 - 150);
    panel->writeTextView()->resignFirstResponder();
    app.ui().wait(0.5);
    EXPECT_EQ(panel->keyboardHeight(), 0);
    EXPECT_EQ(panel->bkImage()->frame().y, 667 - 20 + 300);
}

TEST_F(ReplyViewTest, ATapBesideThePanelOrOnCancelClosesItWithoutSending)
{
    // Runs once closing by Cancel and once by a tap outside the panel. The typed text must be
    // discarded either way.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        auto panel = show();
        ASSERT_TRUE(app.ui().type("半句"));
        // A tap in the text view is editing, not closing.
        ASSERT_TRUE(app.ui().tap(panel->writeTextView()));
        ASSERT_TRUE(panel->superview());
        if (cancel)
            ASSERT_TRUE(app.ui().tap("取消"));
        else
            ASSERT_TRUE(app.ui().tapAt({200, 600}));
        app.ui().wait(0.5);
        EXPECT_FALSE(panel->superview());
        EXPECT_FALSE(platform::Keyboard::isVisible());
        EXPECT_FALSE(owner->taken);
    }
}

TEST_F(ReplyViewTest, SendingHandsTheTextAsTypedAndAnEmptyTextKeepsThePanel)
{
    auto panel = show();
    // Sending with no text raises an alert, leaves the delegate uncalled and keeps the panel open.
    ASSERT_TRUE(app.ui().tap("发送"));
    EXPECT_FALSE(owner->taken);
    ASSERT_TRUE(app.ui().alert());
    ASSERT_TRUE(app.ui().answerAlert("确定"));
    EXPECT_TRUE(panel->superview());
    // Blank text is not trimmed, so two spaces count as text and reach the delegate as typed.
    ASSERT_TRUE(app.ui().type("  "));
    ASSERT_TRUE(app.ui().tap("发送"));
    EXPECT_EQ(owner->taken, "  ");
    EXPECT_FALSE(panel->superview());
}

} // namespace reply_view_test
