/*
 * Checks MyActiveView, a row of title buttons that each have an underline, and the delegate that
 * it tells about taps. The buttons share the width between 10-point margins with a 1-point gap,
 * truncated to whole points. The first title starts selected in RQAppDelegate's choose color. A
 * tap tells the delegate the tapped index before the selection moves. Taps on a title that is
 * already selected are told too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/RQAppDelegate.h"
#include "core/MyActiveView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "platform/testing/UiDriver.h"

namespace {

// Records each delegate call as a pair: the tapped index, and the index that was selected at that
// moment.
struct Recorder : MyActiveDelegate {
    void MyActiveViewdidSelect(int index) override
    {
        // The view tells before it selects.
        calls.push_back({index, view->selectedIndex()});
    }
    std::vector<std::pair<int, int>> calls;
    MyActiveView* view = nullptr;
};

} // namespace

TEST(MyActiveViewTest, TitlesShareTheWidthAndEveryTapIsToldBeforeItSelects)
{
    auto window = std::make_shared<platform::Window>(platform::Device::screenBounds());
    window->makeKeyAndVisible();
    auto header = std::make_shared<MyActiveView>(platform::Rect{0, 64, 375, 46}, std::vector<std::string>{"评论", "回复"});
    window->addSubview(header);
    auto recorder = std::make_shared<Recorder>();
    // The recorder reads the selection inside the callback, so it keeps a plain pointer to the
    // header. The test holds the header itself.
    recorder->view = header.get();
    header->setDelegate(recorder);

    // Between 10-point margins with a 1-point gap: (375 - 1 - 20) / 2, truncated.
    const auto& buttons = header->titleButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->frame(), (platform::Rect{10, 0, 177, 45}));
    // The second button starts at 10 + 177 + 1 = 188.
    EXPECT_EQ(buttons[1]->frame(), (platform::Rect{188, 0, 177, 45}));
    // The underline sits at the button's bottom edge, inset 3 points on each side: 188 + 3 = 191
    // and 177 - 6 = 171.
    EXPECT_EQ(header->underlines()[1]->frame(), (platform::Rect{191, 45, 171, 1}));
    EXPECT_EQ(header->selectedIndex(), 0);
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_EQ(buttons[0]->titleColor(platform::ControlState::Normal), RQAppDelegate::getChooseColor());
    EXPECT_EQ(header->underlines()[0]->backgroundColor(), RQAppDelegate::getChooseColor());

    platform::testing::UiDriver ui;
    ASSERT_TRUE(ui.tap("回复"));
    ASSERT_TRUE(ui.tap("回复"));
    ASSERT_TRUE(ui.tap("评论"));
    // Each pair is (tapped, selected before the tap). The second tap on the already selected
    // second title still reports {1, 1}.
    EXPECT_EQ(recorder->calls, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_FALSE(buttons[1]->isSelected());
    // The deselected title and its underline go back to the normal colors.
    EXPECT_EQ(buttons[1]->titleColor(platform::ControlState::Normal), platform::Color::rgb255(50, 50, 50));
    EXPECT_EQ(header->underlines()[1]->backgroundColor(), platform::Color::rgba(0.73, 0.768, 0.776, 0.7));
}

TEST(MyActiveViewTest, ButtonWidthsAreTruncatedAcrossTheScreen)
{
    EXPECT_EQ(MyActiveView::buttonWidth(320, 3), 99);
    // This matches the frames above: (375 - 1 - 20) / 2 = 177. With no titles the width is 0.
    EXPECT_EQ(MyActiveView::buttonWidth(375, 2), 177);
    EXPECT_EQ(MyActiveView::buttonWidth(375, 0), 0);
}
