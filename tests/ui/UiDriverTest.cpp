#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/testing/OutOfDescriptors.h"
#include "platform/testing/UiDriver.h"
#include "platform/graphics/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

using namespace platform;
using platform::testing::UiDriver;

namespace {

// A list screen whose rows are buttons in a scroll view; a row opens a detail screen.
class ListScreen : public ViewController {
public:
    explicit ListScreen(std::string title) { setTitle(title); }
    std::string className() const override { return "ListScreen"; }
    int opened = 0;
    void viewDidLoad() override
    {
        list = std::make_shared<ScrollView>(Rect{0, 64, 375, 554});
        list->setContentSize({375, 1000});
        view()->addSubview(list);
        for (int i = 0; i < 20; ++i) {
            auto row = std::make_shared<Button>(Rect{0, 50.0 * i, 375, 50});
            row->setTitle("第" + std::to_string(i) + "行");
            std::weak_ptr<ViewController> weak = weak_from_this();
            row->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
                auto self = std::static_pointer_cast<ListScreen>(weak.lock());
                if (!self)
                    return;
                ++self->opened;
                auto detail = std::make_shared<ListScreen>("详情");
                detail->setHidesBottomBarWhenPushed(true);
                self->navigationController()->pushViewController(detail, true);
            });
            list->addSubview(row);
        }
    }
    std::shared_ptr<ScrollView> list;
};

// A plain screen, the root of the key window.
struct ShownScreen {
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    ShownScreen()
    {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
};

} // namespace

TEST(UiDriverTest, TabsRowsAndBackWorkThroughTheTouchPath)
{
    auto window = std::make_shared<Window>();
    auto tabs = std::make_shared<TabBarController>();
    auto news = std::make_shared<ListScreen>("新闻");
    auto mine = std::make_shared<ListScreen>("我的");
    tabs->setViewControllers({std::make_shared<NavigationController>(news),
                              std::make_shared<NavigationController>(mine)});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    UiDriver ui;

    EXPECT_EQ(ui.find("新闻")->className(), "Label"); // the title in the bar
    EXPECT_TRUE(ui.selectTab(1));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(ui.findByClass("TabBarButton", 1)->dumpText(), "我的");
    EXPECT_TRUE(ui.shows("第0行"));
    EXPECT_FALSE(ui.shows("第19行")); // below the visible part of the list

    // A drag that starts on a row scrolls the list and opens nothing.
    EXPECT_TRUE(ui.pan({100, 400}, {100, 150}));
    Clock::advance(1);
    EXPECT_EQ(mine->opened, 0);
    EXPECT_DOUBLE_EQ(mine->list->contentOffset().y, 250);

    EXPECT_TRUE(ui.tap("第10行"));
    EXPECT_EQ(mine->opened, 1);
    Clock::advance(Transition::kDuration);
    EXPECT_EQ(ui.navigationStack(), (std::vector<std::string>{"ListScreen", "ListScreen"}));
    EXPECT_EQ(ui.findAllByClass("TabBar").size(), 0u); // hidden under a pushed screen that asks so
    EXPECT_TRUE(ui.shows("我的")); // the back button names the screen below

    EXPECT_TRUE(ui.back());
    Clock::advance(Transition::kDuration);
    EXPECT_EQ(ui.navigationStack(), std::vector<std::string>{"ListScreen"});
    EXPECT_EQ(ui.findAllByClass("TabBarButton").size(), 2u);
    EXPECT_FALSE(ui.back()); // no back button on the root
}

TEST(UiDriverTest, BackTapsTheScreensOwnTopLeftButtonWhenItHasOne)
{
    auto window = std::make_shared<Window>();
    auto root = std::make_shared<ListScreen>("新闻");
    auto stack = std::make_shared<NavigationController>(root);
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    auto detail = std::make_shared<ListScreen>("详情");
    int ownBackTaps = 0;
    auto ownBack = std::make_shared<Button>(Rect{0, 0, 41, 29});
    ownBack->addAction(ControlEvent::TouchUpInside, [&ownBackTaps, &stack](Control&) {
        ++ownBackTaps;
        stack->popViewControllerAnimated(true);
    });
    detail->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(ownBack));
    stack->pushViewController(detail, false);
    UiDriver ui;

    EXPECT_TRUE(ui.back());
    Clock::advance(Transition::kDuration);
    EXPECT_EQ(ownBackTaps, 1);
    EXPECT_EQ(ui.navigationStack(), std::vector<std::string>{"ListScreen"});
}

TEST(UiDriverTest, FindsFieldsByPlaceholderAndPicturesByTheirImageName)
{
    ShownScreen shown;
    const auto& screen = shown.screen;
    auto field = std::make_shared<TextField>(Rect{10, 100, 200, 30});
    field->setPlaceholder("请输入用户名");
    auto button = std::make_shared<Button>(Rect{10, 200, 100, 30});
    button->setImage(Image::named("logInImg"));
    int taps = 0;
    button->addAction(ControlEvent::TouchUpInside, [&taps](Control&) { ++taps; });
    auto picture = std::make_shared<ImageView>(Rect{10, 300, 20, 20});
    picture->setImage(Image::named("iphoneImg"));
    for (const std::shared_ptr<View>& view : std::vector<std::shared_ptr<View>>{field, button, picture})
        screen->view()->addSubview(view);
    UiDriver ui;

    EXPECT_TRUE(ui.tap("请输入用户名"));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(ui.type("138"));
    EXPECT_EQ(ui.find("请输入用户名"), field); // still found once it holds text
    EXPECT_TRUE(ui.tap("logInImg"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ui.find("iphoneImg"), picture);
    EXPECT_NE(ui.dump().find("Button (10,200,100,30) image=logInImg"), std::string::npos) << ui.dump();
}

TEST(UiDriverTest, PullsReachTheirEdgeThoughTheListIsStillMoving)
{
    struct Case {
        const char* name;
        bool down;
        bool animating; // else a released drag is still settling
    };
    const Case cases[] = {
        {"pull-up during a scroll to the top", false, true},
        {"pull-down during a scroll to the end", true, true},
        {"pull-up while a drag settles", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<Window>();
        auto screen = std::make_shared<ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        auto list = std::make_shared<ScrollView>(Rect{0, 64, 375, 554});
        list->setContentSize({375, 3000});
        screen->view()->addSubview(list);
        int loads = 0;
        RefreshHeader::attach(*list, [&loads] { ++loads; });
        RefreshFooter::attach(*list, [&loads] { ++loads; });
        UiDriver ui;
        if (c.animating) {
            list->setContentOffset({0, c.down ? 1500.0 : 1000.0});
            list->setContentOffset({0, c.down ? 2446.0 : 0.0}, true);
        } else {
            // Dragged a little past the top, short of a refresh, and let go: it settles back.
            list->setContentOffset({0, -20});
            ASSERT_TRUE(ui.pan({100, 300}, {100, 320}));
            ASSERT_TRUE(list->isDecelerating());
        }
        // Part way, so that the movement's next step falls due as the pull's finger goes down.
        Clock::advance(0.09);

        EXPECT_TRUE(c.down ? ui.pullDown() : ui.pullUp());
        EXPECT_EQ(loads, 1);
        Clock::advance(1);
    }
}

TEST(UiDriverTest, ATapFindsALabelsSpreadLettersButAnExactTextWins)
{
    ShownScreen shown;
    const auto& screen = shown.screen;
    // In dump order: a title that takes no taps, then buttons.
    auto title = std::make_shared<Label>(Rect{10, 70, 200, 20});
    title->setText("消 息");
    screen->view()->addSubview(title);
    std::vector<std::shared_ptr<Button>> buttons;
    for (const char* text : {"报    料", "新 闻", "新闻", "设　置", "消息"}) {
        auto button = std::make_shared<Button>(Rect{10, 100 + 40.0 * static_cast<double>(buttons.size()), 200, 30});
        button->setTitle(text);
        screen->view()->addSubview(button);
        buttons.push_back(button);
    }
    UiDriver ui;

    struct Case {
        std::string typed;
        std::shared_ptr<View> target;
    };
    const Case cases[] = {
        {"报料", buttons[0]},      // four blanks between the letters
        {"报 料", buttons[0]},
        {"新 闻", buttons[1]},     // as shown
        {"新闻", buttons[2]},      // the exact text wins over the earlier spread one
        {"设置", buttons[3]},      // an ideographic blank
        {"消息", buttons[4]},      // exact and taking taps, past a spread title
        {"消  息", buttons[4]},    // blanks aside: the title takes no taps, the button does
        {"报料单", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ui.findTapTarget(c.typed), c.target);
    }
    // Blanks aside, a view that takes no taps is still found, as an exact one is.
    buttons[4]->removeFromSuperview();
    EXPECT_EQ(ui.findTapTarget("消息"), title);
}

namespace {

// A form's background: a touch that ends on it ends editing.
class EndsEditingView : public View {
public:
    using View::View;
    void touchesEnded(const Touch&) override { endEditing(true); }
    bool actsOnTouchEnd() const override { return true; }
};

} // namespace

TEST(UiDriverTest, ATapIsTakenByWhatOneTapOfOneFingerSetsOffAndByAViewThatActsOnItsTouch)
{
    ShownScreen shown;
    const auto& screen = shown.screen;
    auto background = std::make_shared<EndsEditingView>(Rect{0, 400, 375, 200});
    screen->view()->addSubview(background);
    auto onBackground = std::make_shared<Label>(Rect{10, 10, 100, 20});
    onBackground->setText("人均消费：");
    background->addSubview(onBackground);
    auto field = std::make_shared<TextField>(Rect{120, 10, 200, 30});
    background->addSubview(field);
    // A label that takes touches is itself the view hit: the touch ends on it,
    // which does nothing with it, and the background never sees it.
    auto hitOnBackground = std::make_shared<Label>(Rect{10, 50, 100, 20});
    hitOnBackground->setText("备注：");
    hitOnBackground->setUserInteractionEnabled(true);
    background->addSubview(hitOnBackground);

    // A plain view at each place, with the gesture of its case.
    auto withGesture = [&screen](double y, std::shared_ptr<GestureRecognizer> gesture) {
        auto view = std::make_shared<View>(Rect{10, y, 200, 40});
        if (gesture)
            view->addGestureRecognizer(gesture);
        screen->view()->addSubview(view);
        return view;
    };
    auto doubleTap = std::make_shared<TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    auto twoFingers = std::make_shared<TapGestureRecognizer>();
    twoFingers->setNumberOfTouchesRequired(2);
    struct Case {
        const char* name;
        std::shared_ptr<View> view;
        bool takesTaps;
    } cases[] = {
        {"a tap gesture", withGesture(70, std::make_shared<TapGestureRecognizer>()), true},
        {"a long press only", withGesture(120, std::make_shared<LongPressGestureRecognizer>()), false},
        {"a double tap only", withGesture(170, doubleTap), false},
        {"a tap of two fingers only", withGesture(220, twoFingers), false},
        {"no gesture", withGesture(270, nullptr), false},
        {"a background that ends editing", background, true},
        {"a label on that background", onBackground, true},
        {"a label hit on that background", hitOnBackground, false},
    };
    UiDriver ui;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui.takesTaps(c.view), c.takesTaps);
    }

    // What it says is what the tap does: a tap on the label ends the field's editing.
    ASSERT_TRUE(ui.tap(field));
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(ui.tap("人均消费："));
    EXPECT_FALSE(field->isFirstResponder());
    // A tap that ends on the label hit leaves the field editing, and the tap says it was taken by nothing.
    ASSERT_TRUE(ui.tap(field));
    bool takesTaps = true;
    ASSERT_TRUE(ui.tap("备注：", &takesTaps));
    EXPECT_FALSE(takesTaps);
    EXPECT_TRUE(field->isFirstResponder());
}

// The table of picture captions is read at its first need. A read that failed,
// the process out of descriptors for a moment, is not kept: the next need
// reads it again, rather than `tap 登  录` missing its button for the rest of
// the run. In a process of its own, so that the table is read there first.
TEST(UiDriverTest, APictureCaptionTableThatFailedToReadIsReadAgainAtTheNextNeed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string whileOut = "(not out of descriptors)";
            {
                platform::testing::OutOfDescriptors none;
                if (none.holds())
                    whileOut = UiDriver::pictureCaption("logInImg");
            }
            std::fprintf(stderr, "[%s] then [%s]\n", whileOut.c_str(), UiDriver::pictureCaption("logInImg").c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[\\] then \\[登 录\\]");
}
