#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/RQAppDelegate.h"
#include "news/DeleteBar.h"
#include "news/DetailsList.h"
#include "news/ListBar.h"
#include "news/ListItem.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

using Titles = std::vector<std::string>;

struct Operation {
    ChannelOperationCode code{};
    std::string name{};
    int position = 0;
    bool operator==(const Operation&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Operation& op)
{
    return out << static_cast<int>(op.code) << " " << op.name << " " << op.position;
}

// The operation a drag ends with, made by a call: GCC 12 at -O2 misreads the
// same operation written in braces inside a table of cases as used uninitialised.
Operation dragEnd(ChannelOperationCode code, const char* name, int position)
{
    return {code, name, position};
}

// The editor wired to a channel bar as the news home wires them, on a
// 320-point screen unless a test says otherwise: the panel open under the
// bar down to the screen's foot, the delete bar over the bar.
class ChannelEditorTest : public ::testing::Test {
protected:
    static constexpr double kPanelTop = 99;

    void build(const Titles& channels, Size screen = {320, 568}, const Titles& more = {})
    {
        Device::setScreen(screen, 2);
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        listTop = std::make_shared<Titles>(channels);

        panel = std::make_shared<DetailsList>(Rect{0, kPanelTop, screen.width, screen.height - kPanelTop});
        panel->setListAll({listTop, std::make_shared<Titles>(more)});
        bar = std::make_shared<ListBar>(Rect{0, 64, screen.width, 35});
        bar->setVisibleItemList(listTop);
        deleteBar = std::make_shared<DeleteBar>(bar->frame());
        window->addSubview(panel);
        window->addSubview(bar);
        window->addSubview(deleteBar);

        panel->longpressedBlock = [this] { deleteBar->sortBtnAction(deleteBar->sortBtn); };
        panel->operationFormItemBlock = [this](ChannelOperationCode code, const std::string& name, int position) {
            operations.push_back({code, name, position});
            bar->operationFromBlock(code, name, position);
        };
        bar->listBarItemClickBlock = [this](const std::string& name, int) {
            panel->itemRespondFromListBarClickWithItemName(name);
        };
        bar->arrowChange = [this] { ++closings; };
        selections = NotificationCenter::defaultCenter().addObserver(
            ListBar::kSelectionNotification, [this](const Notification& n) {
                positions.push_back(std::any_cast<ListBar::Selection>(n.object).position);
            });
    }

    void openEditor() { deleteBar->setHidden(false); }

    std::shared_ptr<ListItem> tile(const std::string& name) const
    {
        for (const auto& t : panel->allItems)
            if (t->itemName() == name)
                return t;
        return nullptr;
    }

    static Titles names(const ListItems& tiles)
    {
        Titles result;
        for (const auto& t : tiles)
            result.push_back(t->itemName());
        return result;
    }

    Point inWindow(Point inPanel) const { return {inPanel.x, inPanel.y + kPanelTop}; }

    // Every tile in its slot and the header between the sections, once the animations are over.
    void expectTilesInPlace() const
    {
        Clock::advance(0.3);
        for (std::size_t i = 0; i < panel->topView->size(); ++i)
            EXPECT_EQ((*panel->topView)[i]->frame(), ListItem::topSlot(i)) << (*panel->topView)[i]->itemName();
        for (std::size_t j = 0; j < panel->bottomView->size(); ++j)
            EXPECT_EQ((*panel->bottomView)[j]->frame(), ListItem::bottomSlot(j, panel->topView->size()));
        EXPECT_DOUBLE_EQ(panel->sectionHeaderView->frame().y, ListItem::headerTop(panel->topView->size()));
    }

    platform::testing::UiDriver ui;
    std::shared_ptr<Window> window;
    std::shared_ptr<Titles> listTop;
    std::shared_ptr<DetailsList> panel;
    std::shared_ptr<ListBar> bar;
    std::shared_ptr<DeleteBar> deleteBar;
    std::vector<Operation> operations;
    std::vector<std::string> positions;
    int closings = 0;
    ObserverToken selections;
};

const Titles kSix{"头条", "本地", "体育", "财经", "娱乐", "科技"};

} // namespace

TEST_F(ChannelEditorTest, BuildsTheGridFromTheScreenWidth)
{
    build(kSix);
    ASSERT_EQ(panel->topView->size(), 6u);
    EXPECT_TRUE(panel->bottomView->empty());
    EXPECT_EQ(tile("体育")->frame(), (Rect{170, 20, 55, 25}));
    EXPECT_EQ(tile("科技")->frame(), (Rect{95, 65, 55, 25}));
    EXPECT_EQ(panel->sectionHeaderView->frame(), (Rect{0, 110, 320, 30}));
    EXPECT_DOUBLE_EQ(panel->contentSize().height, 110 + 30 + 20 + 45 + 50);
    EXPECT_EQ(panel->itemSelect, tile("头条"));
    EXPECT_EQ(tile("头条")->titleColor(ControlState::Normal), RQAppDelegate::getChooseColor());
    EXPECT_EQ(tile("本地")->titleColor(ControlState::Normal), Color::white(111.0 / 255));
    EXPECT_EQ(tile("头条")->deleBtn, nullptr);
    EXPECT_TRUE(tile("本地")->deleBtn->isHidden());
    EXPECT_FALSE(tile("本地")->deleBtn->image(ControlState::Normal)->isPlaceholder());
}

TEST_F(ChannelEditorTest, DragsReorderMyChannelsAndTheBarFollows)
{
    struct Case {
        const char* name;
        Titles channels;
        std::string dragged;
        Point to; // the tile's centre at the end, in the panel
        Operation last;
        Titles mine;
        Titles more;
    };
    const std::vector<Case> cases = {
        {"into the second row", kSix, "体育", {130, 80}, dragEnd(ChannelOperationCode::MovedTo, "体育", 5),
         {"头条", "本地", "财经", "娱乐", "科技", "体育"}, {}},
        {"the first place is the head channel's", kSix, "体育", {60, 30}, dragEnd(ChannelOperationCode::MovedTo, "体育", 1),
         {"头条", "体育", "本地", "财经", "娱乐", "科技"}, {}},
        {"past the last tile is the last place", kSix, "本地", {170, 100},
         dragEnd(ChannelOperationCode::MovedTo, "本地", 5),
         {"头条", "体育", "财经", "娱乐", "科技", "本地"}, {}},
        {"one channel stays in its place", {"本地"}, "本地", {250, 10}, dragEnd(ChannelOperationCode::MovedTo, "本地", 0),
         {"本地"}, {}},
        {"below the grid, above the drop line", kSix, "体育", {200, 150},
         dragEnd(ChannelOperationCode::MovedToEnd, "体育", 0),
         {"头条", "本地", "财经", "娱乐", "科技", "体育"}, {}},
        {"past the drop line into more channels", kSix, "体育", {200, 170},
         dragEnd(ChannelOperationCode::Removed, "体育", 0),
         {"头条", "本地", "财经", "娱乐", "科技"}, {"体育"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        operations.clear();
        build(c.channels);
        openEditor();
        ASSERT_TRUE(ui.tap("选 择"));
        auto dragged = tile(c.dragged);
        ASSERT_TRUE(ui.pan(inWindow(dragged->center()), inWindow(c.to)));

        ASSERT_FALSE(operations.empty());
        EXPECT_EQ(operations.back(), c.last);
        EXPECT_EQ(names(*panel->topView), c.mine);
        EXPECT_EQ(names(*panel->bottomView), c.more);
        EXPECT_EQ(*bar->visibleItemList(), c.mine);
        expectTilesInPlace();
    }
}

TEST_F(ChannelEditorTest, ADropIntoMoreChannelsEndsTheDrag)
{
    build(kSix);
    openEditor();
    ASSERT_TRUE(ui.tap("选 择"));
    auto dragged = tile("体育");
    Point start = inWindow(dragged->center());
    // Down past the drop line, then back up over the grid before lifting.
    ASSERT_TRUE(ui.pan(start, inWindow({200, 170}), 10, 0.2, false));
    for (Point p : {Point{150, 100}, Point{100, 60}, Point{60, 30}}) {
        Clock::advance(0.02);
        window->sendTouch({TouchPhase::Moved, inWindow(p)});
    }
    window->sendTouch({TouchPhase::Ended, inWindow({60, 30})});
    EXPECT_EQ(names(*panel->bottomView), (Titles{"体育"}));
    EXPECT_EQ(dragged->location, 1);
    EXPECT_EQ(dragged->gestureRecognizers().size(), 1u); // the long press only
    EXPECT_TRUE(dragged->deleBtn->isHidden());
}

TEST_F(ChannelEditorTest, PickingAChannelSelectsItInTheBarAndClosesTheEditor)
{
    build(kSix);
    openEditor();

    ASSERT_TRUE(ui.tap(tile("财经")));
    EXPECT_EQ(bar->btnSeclect()->titleLabel()->text(), "财经");
    EXPECT_EQ(positions, (Titles{"3"}));
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(panel->itemSelect, tile("财经"));
    EXPECT_EQ(tile("财经")->titleColor(ControlState::Normal), RQAppDelegate::getChooseColor());
    EXPECT_EQ(tile("头条")->titleColor(ControlState::Normal), Color::white(111.0 / 255));

    // The channel already shown only closes the editor.
    ASSERT_TRUE(ui.tap(tile("财经")));
    EXPECT_EQ(positions.size(), 1u);
    EXPECT_EQ(closings, 2);
    EXPECT_EQ(*listTop, kSix);
}

TEST_F(ChannelEditorTest, SortModeComesAndGoesThroughTheSortButton)
{
    build(kSix);
    openEditor();
    auto sortMode = [&] {
        for (const auto& t : panel->allItems) {
            bool draggable = t->gestureRecognizers().size() == 2;
            if (t->hiddenButton->isHidden() != draggable || (t->deleBtn && t->deleBtn->isHidden() == draggable))
                ADD_FAILURE() << t->itemName() << " is half in sort mode";
        }
        return tile("本地")->hiddenButton->isHidden();
    };
    ASSERT_FALSE(sortMode());

    ASSERT_TRUE(ui.tap("选 择"));
    EXPECT_TRUE(sortMode());
    EXPECT_TRUE(deleteBar->sortBtn->isSelected());
    EXPECT_FALSE(deleteBar->hitText->isHidden());
    // A long press in sort mode changes nothing.
    ASSERT_TRUE(ui.longPress(tile("本地"), 1.0));
    EXPECT_TRUE(sortMode());

    ASSERT_TRUE(ui.tap("完 成"));
    EXPECT_FALSE(sortMode());
    EXPECT_TRUE(ui.shows("选 择"));
    EXPECT_TRUE(deleteBar->hitText->isHidden());

    // A press shorter than a second is a tap that picks the channel; a
    // one-second press starts sort mode and neither picks nor closes.
    ASSERT_TRUE(ui.longPress(tile("本地"), 0.9));
    EXPECT_FALSE(sortMode());
    EXPECT_EQ(closings, 1);
    ASSERT_TRUE(ui.longPress(tile("体育"), 1.0));
    EXPECT_TRUE(sortMode());
    EXPECT_TRUE(ui.shows("完 成"));
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(operations, (std::vector<Operation>{{ChannelOperationCode::Picked, "本地", 0}}));
}

TEST_F(ChannelEditorTest, RemovingAndAddingChannelsMovesTilesBetweenTheSections)
{
    build(kSix);
    openEditor();
    ASSERT_TRUE(ui.tap("选 择"));

    // In sort mode a tap moves a channel of mine to the front of more channels,
    // the head channel too although it has no delete mark.
    ASSERT_TRUE(ui.tap(tile("娱乐")));
    ASSERT_TRUE(ui.tap(tile("头条")));
    EXPECT_EQ(names(*panel->topView), (Titles{"本地", "体育", "财经", "科技"}));
    EXPECT_EQ(names(*panel->bottomView), (Titles{"头条", "娱乐"}));
    EXPECT_EQ(*bar->visibleItemList(), names(*panel->topView));
    expectTilesInPlace();

    // ... and a tap on one of more channels brings it back at the end, draggable.
    ASSERT_TRUE(ui.tap(tile("娱乐")));
    EXPECT_EQ(*bar->visibleItemList(), (Titles{"本地", "体育", "财经", "科技", "娱乐"}));
    EXPECT_FALSE(tile("娱乐")->deleBtn->isHidden());
    EXPECT_EQ(tile("娱乐")->gestureRecognizers().size(), 2u);

    // In normal mode a tap on one of more channels adds it without closing the editor.
    ASSERT_TRUE(ui.tap("完 成"));
    ASSERT_TRUE(ui.tap(tile("头条")));
    EXPECT_EQ(*bar->visibleItemList(), (Titles{"本地", "体育", "财经", "科技", "娱乐", "头条"}));
    EXPECT_EQ(closings, 0);
    expectTilesInPlace();
}

TEST_F(ChannelEditorTest, TheContentSizeIsSetOnceAndReachesEveryTileWhereverItMoves)
{
    build(kSix);
    openEditor();
    ASSERT_TRUE(ui.tap("选 择"));
    // Header top, header, 20, one row of more channels (none still takes one), 50.
    const double built = 110 + 30 + 20 + 45 + 50;
    ASSERT_DOUBLE_EQ(panel->contentSize().height, built);
    // Every channel of mine, one by one, to more channels, and back.
    auto expectEveryTileWithin = [&] {
        expectTilesInPlace();
        EXPECT_DOUBLE_EQ(panel->contentSize().height, built);
        for (const auto& t : panel->allItems)
            EXPECT_LE(t->frame().maxY(), built) << t->itemName();
    };
    for (const auto& name : kSix) {
        SCOPED_TRACE(name + " to more channels");
        ASSERT_TRUE(ui.tap(tile(name)));
        expectEveryTileWithin();
    }
    for (const auto& name : kSix) {
        SCOPED_TRACE(name + " back");
        ASSERT_TRUE(ui.tap(tile(name)));
        expectEveryTileWithin();
    }
}

TEST_F(ChannelEditorTest, MoreChannelsHandedOverTakeTheirRowsAndTheContentEndsBelowTheLast)
{
    // Six channels of mine on a 320-point screen: the header at 110, more
    // channels from 160, 45 points a row; the content runs 20 + 50 points
    // past the last row's tiles.
    struct Case {
        std::size_t more;
        Rect last; // the last tile of more channels
        double contentHeight;
    };
    const Case cases[] = {
        {1, {20, 160, 55, 25}, 255},
        {3, {170, 160, 55, 25}, 255},
        {4, {245, 160, 55, 25}, 255},
        {5, {20, 205, 55, 25}, 300},
        {8, {245, 205, 55, 25}, 300},
        {9, {20, 250, 55, 25}, 345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.more) + " more channels");
        Titles more;
        for (std::size_t j = 1; j <= c.more; ++j)
            more.push_back("更多" + std::to_string(j));
        build(kSix, {320, 568}, more);
        ASSERT_EQ(names(*panel->bottomView), more);
        EXPECT_EQ(panel->sectionHeaderView->frame(), (Rect{0, 110, 320, 30}));
        EXPECT_EQ(tile("更多1")->frame(), (Rect{20, 160, 55, 25}));
        EXPECT_EQ(panel->bottomView->back()->frame(), c.last);
        EXPECT_DOUBLE_EQ(panel->contentSize().height, c.contentHeight);
        EXPECT_DOUBLE_EQ(panel->contentSize().height, c.last.maxY() + 20 + 50);
        EXPECT_EQ(panel->bottomView->back()->location, 1);
    }
}

TEST_F(ChannelEditorTest, EditsLeaveAPanelScrolledToItsEndWhereItWas)
{
    // Forty channels on the news home's 375 x 667 screen: the panel, 568
    // points high, scrolls 470 + 30 + 20 + 45 + 50 + 20 (the inset) - 568 = 67.
    Titles forty;
    for (int i = 1; i <= 40; ++i)
        forty.push_back("频道" + std::to_string(i));
    build(forty, {375, 667});
    openEditor();
    // A finger in the left margin, clear of the tiles, pushes the content up
    // past its end; it settles back to the end.
    auto scrollToTheEnd = [&] {
        ASSERT_TRUE(ui.pan({5, 560}, {5, 110}));
        Clock::advance(1);
    };
    scrollToTheEnd();
    ASSERT_DOUBLE_EQ(panel->contentOffset().y, 67);

    ASSERT_TRUE(ui.tap("选 择"));
    for (const char* name : {"频道40", "频道39", "频道38", "频道37"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ui.tap(tile(name)));
        expectTilesInPlace();
    }
    ASSERT_EQ(panel->bottomView->size(), 4u);
    EXPECT_DOUBLE_EQ(panel->contentOffset().y, 67);
    // The end is where it was: the shorter grids do not pull it up.
    scrollToTheEnd();
    EXPECT_DOUBLE_EQ(panel->contentOffset().y, 67);
}
