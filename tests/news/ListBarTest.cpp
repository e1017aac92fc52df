/*
 * Exercises ListBar, a horizontal bar of title buttons with a slider behind the selected one. The
 * fixture builds each bar in a shared key window over a title list that the fixture owns. It
 * records two things in `heard`: every selection notification posted to the default
 * NotificationCenter, and each bar's click hook. Tests then compare what the owner heard with
 * taps, pager reports (itemClickByScrollerWithIndex) and editor operations (operationFromBlock).
 * expectConsistent re-checks the layout and colour invariants after each change. Table-driven
 * tests reset `window` and `heard` per case so that bars and records do not pile up.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/RQAppDelegate.h"
#include "news/ListBar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

using Titles = std::vector<std::string>;

// What the bar told its owner: the notifications of any bar and the click hook of this one.
struct Heard {
    // Filled only by the fixture's observer, in arrival order; positions come as text, so a tap on
    // index 2 is recorded as "2".
    std::vector<std::string> positions;           // "updateNewsDataAction", position text
    // Taken by locking the selection's weak bar reference when the notice arrives; the pointer is
    // only compared, never dereferenced.
    std::vector<const ListBar*> senders;           // ... and the bar that posted it
    // Filled by the hook makeBar installs; a test that replaces or clears listBarItemClickBlock
    // stops entries here.
    std::vector<std::pair<std::string, int>> hook; // click hook (title, position)
};

// Every test shares one observer, one lazily created window and the title list of the bar built
// last.
class ListBarTest : public ::testing::Test {
protected:
    // Observes the selection notification of every ListBar, not of one bar, so several bars in a
    // test all land in `heard`; the ASSERT inside the lambda ends only the lambda when the object
    // is not a ListBar::Selection.
    void SetUp() override { observer = NotificationCenter::defaultCenter().addObserver(ListBar::kSelectionNotification, [this](const Notification& n) {
        const auto* selection = std::any_cast<ListBar::Selection>(&n.object);
        ASSERT_NE(selection, nullptr);
        heard.positions.push_back(selection->position);
        heard.senders.push_back(selection->bar.lock().get());
    }); }

    // Creates the window only on first use, so bars built in one test share it until a test resets
    // `window`; each bar spans the current screen width and is 35 high at the given y.
    std::shared_ptr<ListBar> makeBar(const Titles& titles, double y = 64)
    {
        if (!window) {
            window = std::make_shared<Window>();
            window->makeKeyAndVisible();
        }
        auto bar = std::make_shared<ListBar>(Rect{0, y, Device::screenSize().width, 35});
        // Replaced on each call, so `list` always refers to the titles of the most recent bar;
        // tests read edits back through it.
        list = std::make_shared<Titles>(titles);
        bar->setVisibleItemList(list);
        bar->listBarItemClickBlock = [this](const std::string& title, int position) {
            heard.hook.emplace_back(title, position);
        };
        window->addSubview(bar);
        return bar;
    }

    // Reads the titles back from the buttons in btnLists order, so they can be compared with the
    // bar's own list.
    static Titles buttonTitles(const ListBar& bar)
    {
        Titles titles;
        for (const auto& b : bar.btnLists())
            titles.push_back(b->titleLabel()->text());
        return titles;
    }

    // The bar's invariants after any change: titles and buttons in step, buttons
    // side by side from x 20 with 30 points between them, the selected title
    // white over the slider and every other title in the theme colour.
    static void expectConsistent(const ListBar& bar)
    {
        // ASSERT returns from this function on a mismatch, so the position checks below never run
        // against buttons and titles that are out of step.
        ASSERT_EQ(buttonTitles(bar), *bar.visibleItemList());
        double x = ListBar::kFirstButtonX;
        for (const auto& b : bar.btnLists()) {
            EXPECT_DOUBLE_EQ(b->frame().x, x);
            // Worked example: the first button at 20 that is 40 wide puts the next expected x at
            // 20 + 40 + 30 = 90.
            x = b->frame().maxX() + ListBar::kButtonSpacing;
            // Compares button pointers, so two buttons with equal titles are still told apart.
            Color expected = b == bar.btnSeclect() ? Color::white() : RQAppDelegate::getChooseColor();
            EXPECT_EQ(b->titleColor(ControlState::Normal), expected) << b->titleLabel()->text();
        }
        // With no selection (an empty list or the only title removed) the slider must be hidden
        // rather than left over a stale button.
        if (bar.btnSeclect()) {
            EXPECT_FALSE(bar.btnBackView()->isHidden());
            EXPECT_DOUBLE_EQ(bar.btnBackView()->frame().midX(), bar.btnSeclect()->frame().midX());
        } else {
            EXPECT_TRUE(bar.btnBackView()->isHidden());
        }
    }

    platform::testing::UiDriver ui;
    std::shared_ptr<Window> window;
    std::shared_ptr<Titles> list;
    Heard heard;
    ObserverToken observer;
};

} // namespace

// A freshly built bar selects its first title without telling the owner.
TEST_F(ListBarTest, BuildsTitlesSideBySideOverTheSliderOfTheFirst)
{
    auto bar = makeBar({"头条", "本地新闻", "体育"});
    ASSERT_EQ(bar->btnLists().size(), 3u);
    expectConsistent(*bar);
    EXPECT_EQ(bar->btnSeclect(), bar->btnLists()[0]);
    // Pointer equality: the bar keeps the owner's shared list rather than a copy, which lets
    // editor operations show up in `list`.
    EXPECT_EQ(bar->visibleItemList(), list); // the owner's very list
    // The first slider reaches 10 points past its title on each side.
    Rect first = bar->btnLists()[0]->frame();
    // x 10 is the first button's 20 less the 10-point margin; y 7.5 centres the 20-high slider in
    // the 35-high bar, since (35 - 20) / 2 = 7.5.
    EXPECT_EQ(bar->btnBackView()->frame(), (Rect{10, 7.5, first.width + 20, 20}));
    // The content runs 50 points past the last button, matched by a 50-point right inset.
    EXPECT_DOUBLE_EQ(bar->contentSize().width, bar->maxWidth() + 50);
    EXPECT_DOUBLE_EQ(bar->contentInset().right, 50);
    EXPECT_GT(bar->calculateSizeWithFont(14, "本地新闻").width, bar->calculateSizeWithFont(14, "体育").width);
    EXPECT_TRUE(heard.positions.empty());
}

// Titles 0 and 2 are equal, so the reported position must come from the tapped button and not from
// a title lookup, which would give 0 both times.
TEST_F(ListBarTest, ATapReportsTheTappedButtonsOwnPositionEvenForEqualTitles)
{
    auto bar = makeBar({"本地", "体育", "本地"});

    ASSERT_TRUE(ui.tap(bar->btnLists()[2]));
    EXPECT_EQ(bar->btnSeclect(), bar->btnLists()[2]);
    ASSERT_TRUE(ui.tap(bar->btnLists()[0]));
    EXPECT_EQ(bar->btnSeclect(), bar->btnLists()[0]);
    EXPECT_EQ(heard.positions, (std::vector<std::string>{"2", "0"}));
    EXPECT_EQ(heard.hook, (std::vector<std::pair<std::string, int>>{{"本地", 2}, {"本地", 0}}));
    expectConsistent(*bar);

    // A tap on the selected title reports nothing.
    ASSERT_TRUE(ui.tap(bar->btnLists()[0]));
    // Neither list grows, so tapping the selected title is silent on both the notification and the
    // hook.
    EXPECT_EQ(heard.positions.size(), 2u);
    EXPECT_EQ(heard.hook.size(), 2u);

    // The pager's report selects as a tap; a position with no button is ignored.
    bar->itemClickByScrollerWithIndex(1);
    bar->itemClickByScrollerWithIndex(3);
    bar->itemClickByScrollerWithIndex(-1);
    EXPECT_EQ(heard.positions, (std::vector<std::string>{"2", "0", "1"}));
}

// All three bars post to the same centre, so only the sender in each notice tells them apart.
TEST_F(ListBarTest, TheSelectionNoticeNamesTheBarThatPostedIt)
{
    auto news = makeBar({"头条", "本地"});
    auto services = makeBar({"办事", "缴费"}, 200);
    auto silent = makeBar({"甲", "乙"}, 300);
    // Without a hook the tap still selects (checked below) but no notice is posted, so positions
    // stay at two entries.
    silent->listBarItemClickBlock = nullptr; // a bar without a click hook posts nothing

    ASSERT_TRUE(ui.tap(services->btnLists()[1]));
    ASSERT_TRUE(ui.tap(news->btnLists()[1]));
    ASSERT_TRUE(ui.tap(silent->btnLists()[1]));
    EXPECT_EQ(heard.positions, (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(heard.senders, (std::vector<const ListBar*>{services.get(), news.get()}));
    EXPECT_EQ(silent->btnSeclect(), silent->btnLists()[1]);
}

// Each case's expected offset follows the table notes: min(x - 200, content - 350), clamped to 0
// below and to content - screen + 50 above. For the last case, 900 - 200 = 700 and 1000 - 350 =
// 650, capped at 1000 - 414 + 50 = 636.
TEST_F(ListBarTest, SelectingScrollsTheBarWithinItsContent)
{
    struct Case {
        double screenWidth;
        double contentWidth;
        double buttonX;
        double expectedOffset;
    };
    const Case cases[] = {
        {320, 800, 100, 0},
        {320, 800, 200, 0},   // x - 200
        {320, 800, 400, 200}, // x - 200
        {320, 800, 650, 450}, // content - 350
        {375, 300, 200, 0},   // content - 350 would be left of the content
        {414, 1000, 900, 636}, // content - 350 would pass the end (1000 - 414 + 50)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenWidth << " " << c.contentWidth << " " << c.buttonX);
        // Resetting the window after changing the screen makes makeBar build a new window and a
        // bar at the new width.
        Device::setScreen({c.screenWidth, 667}, 2);
        window.reset();
        auto bar = makeBar({"头条", "本地"});
        // Moving button 1 and fixing the content size by hand makes the offset depend only on the
        // case's numbers, not on measured title widths.
        bar->btnLists()[1]->setFrame({c.buttonX, 0, 40, 35});
        bar->setContentSize({c.contentWidth, 35});

        bar->itemClickByScrollerWithIndex(1); // the button may lie outside the bar's view
        Clock::advance(0.3);                  // the slider moves, then the bar scrolls
        Clock::advance(0.4);
        EXPECT_DOUBLE_EQ(bar->contentOffset().x, c.expectedOffset);
        // The slider lands relative to the button's moved frame, not the frame it was built with.
        EXPECT_DOUBLE_EQ(bar->btnBackView()->frame().x, c.buttonX - 7.5);
    }
}

// Each case starts from A B C D with A selected and checks the owner's shared list. A move past
// the end lands last, MovedToEnd ignores the index, and an unknown title or code leaves the list
// as it was. The selection stays on A wherever A moves, and no case notifies the owner.
TEST_F(ListBarTest, EditorOperationsMoveRemoveAndAddTitlesInStep)
{
    struct Case {
        const char* name;
        ChannelOperationCode code;
        std::string title;
        int index;
        Titles expected;
    };
    const Case cases[] = {
        {"move to a position", ChannelOperationCode::MovedTo, "D", 1, {"A", "D", "B", "C"}},
        {"move the selected one", ChannelOperationCode::MovedTo, "A", 2, {"B", "C", "A", "D"}},
        {"move past the end stops last", ChannelOperationCode::MovedTo, "B", 99, {"A", "C", "D", "B"}},
        {"move to the end", ChannelOperationCode::MovedToEnd, "A", 0, {"B", "C", "D", "A"}},
        {"remove", ChannelOperationCode::Removed, "C", 0, {"A", "B", "D"}},
        {"add", ChannelOperationCode::Added, "E", 0, {"A", "B", "C", "D", "E"}},
        {"move an unknown title", ChannelOperationCode::MovedTo, "X", 0, {"A", "B", "C", "D"}},
        {"move an unknown title to the end", ChannelOperationCode::MovedToEnd, "X", 0, {"A", "B", "C", "D"}},
        {"remove an unknown title", ChannelOperationCode::Removed, "X", 0, {"A", "B", "C", "D"}},
        {"unknown code", static_cast<ChannelOperationCode>(7), "A", 0, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        // Cleared per case so the empty-positions check covers only this case's operation.
        heard = {};
        auto bar = makeBar({"A", "B", "C", "D"});
        bar->operationFromBlock(c.code, c.title, c.index);
        EXPECT_EQ(*list, c.expected);
        expectConsistent(*bar);
        // The selection follows the button, so moving A to index 2 still leaves A selected.
        EXPECT_EQ(bar->btnSeclect()->titleLabel()->text(), "A");
        EXPECT_TRUE(heard.positions.empty());
    }
}

// Removing the selected title selects the first remaining one and reports "0", even when the
// removed one was last. Removing another title keeps the selection silently. Removing the only
// title leaves nothing selected and says nothing.
TEST_F(ListBarTest, RemovingTheSelectedTitleSelectsTheFirstRemainingOrNone)
{
    struct Case {
        const char* name;
        Titles titles;
        int selected;
        std::string removed;
        std::vector<std::string> positions;
        std::string nowSelected; // empty: none
    };
    const Case cases[] = {
        {"selected first", {"A", "B", "C"}, 0, "A", {"0"}, "B"},
        {"selected later", {"A", "B", "C"}, 2, "C", {"0"}, "A"},
        {"another title", {"A", "B", "C"}, 1, "C", {}, "B"},
        {"the only title", {"A"}, 0, "A", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        auto bar = makeBar(c.titles);
        bar->itemClickByScrollerWithIndex(c.selected);
        // Cleared after the setup selection so only what the removal posts is counted.
        heard = {};

        bar->operationFromBlock(ChannelOperationCode::Removed, c.removed, 0);
        EXPECT_EQ(heard.positions, c.positions);
        if (c.nowSelected.empty())
            EXPECT_EQ(bar->btnSeclect(), nullptr);
        else
            EXPECT_EQ(bar->btnSeclect()->titleLabel()->text(), c.nowSelected);
        expectConsistent(*bar);
    }
}

// On an empty bar, a pager report and a move of an absent title are both no-ops that post nothing.
TEST_F(ListBarTest, AnEmptyListBuildsAnEmptyBarThatTakesTitlesLater)
{
    auto bar = makeBar({});
    EXPECT_TRUE(bar->btnLists().empty());
    EXPECT_EQ(bar->btnSeclect(), nullptr);
    EXPECT_TRUE(bar->btnBackView()->isHidden());
    bar->itemClickByScrollerWithIndex(0);
    bar->operationFromBlock(ChannelOperationCode::MovedToEnd, "A", 0);
    EXPECT_EQ(bar->findIndexOfListsWithTitile("A"), 0);
    EXPECT_TRUE(heard.positions.empty());

    // The first title to arrive is selected, and the owner hears of it.
    bar->operationFromBlock(ChannelOperationCode::Added, "A", 0);
    bar->operationFromBlock(ChannelOperationCode::Added, "B", 0);
    EXPECT_EQ(*list, (Titles{"A", "B"}));
    EXPECT_EQ(bar->btnSeclect(), bar->btnLists()[0]);
    EXPECT_EQ(heard.positions, (std::vector<std::string>{"0"}));
    expectConsistent(*bar);
}

// A Picked title is selected first and the editor closed second. When the title is already
// selected, only the close happens. The replacement hook is still set, so the notice for position
// 2 is posted once.
TEST_F(ListBarTest, APickedChannelIsSelectedAndThenTheEditorCloses)
{
    auto bar = makeBar({"A", "B", "C"});
    std::vector<std::string> events;
    bar->listBarItemClickBlock = [&](const std::string& title, int) { events.push_back("select " + title); };
    bar->arrowChange = [&] { events.push_back("close"); };

    bar->operationFromBlock(ChannelOperationCode::Picked, "C", 0);
    bar->operationFromBlock(ChannelOperationCode::Picked, "C", 0);
    EXPECT_EQ(events, (std::vector<std::string>{"select C", "close", "close"}));
    EXPECT_EQ(heard.positions, (std::vector<std::string>{"2"}));
}
