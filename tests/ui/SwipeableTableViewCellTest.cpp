/*
 * Tests a SwipeableTableViewCell in a 375 by 440 table. The Favourites source gives each row two
 * right utility buttons and acts as every cell's delegate. Swipes are synthetic horizontal drags
 * across a row's middle, in window points computed from the table's row rects. The tests read back
 * cell state, revealed width, button hit tests and the source's event log. They cover the
 * half-width threshold, one open row at a time, closing on tap, closing on reuse after a scroll,
 * and rows that have no buttons or are refused by canSwipeToState.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeableTableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "Touches.h"

using namespace platform;

namespace {

// A favourites-like list: every row has the buttons "置顶" and "删除" unless told otherwise.
struct Favourites : TableViewDataSource, TableViewDelegate, SwipeableTableViewCellDelegate,
                    std::enable_shared_from_this<Favourites> {
    // Thirty rows give the table room to scroll in the reuse test.
    int rows = 30;
    bool withButtons = true;
    bool mayOpen = true;
    std::vector<std::string> events;

    int numberOfRowsInSection(TableView&, int) override { return rows; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override
    {
        // SetUp registers SwipeableTableViewCell under "Fav", so this cast finds one; a cell of
        // any other type would cast to null.
        auto cell = std::dynamic_pointer_cast<SwipeableTableViewCell>(table.dequeueReusableCell("Fav", ip));
        cell->textLabel()->setText("fav " + std::to_string(ip.row));
        std::vector<std::shared_ptr<Button>> buttons;
        if (withButtons)
            for (const char* title : {"置顶", "删除"}) {
                auto button = std::make_shared<Button>();
                button->setTitle(title);
                buttons.push_back(button);
            }
        // Buttons are set anew each time a cell is configured, so a reloadData after changing
        // withButtons reaches reused cells too. An empty vector leaves the cell nothing to reveal.
        cell->setRightUtilityButtons(buttons);
        // weak_from_this needs the source to be owned by a shared_ptr, which the fixture's
        // make_shared provides.
        cell->setDelegate(weak_from_this());
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override
    {
        events.push_back("select " + std::to_string(ip.row));
    }
    void didTriggerRightUtilityButtonWithIndex(SwipeableTableViewCell& cell, int index) override
    {
        // The callback receives the cell and not an index path, so the label text identifies the
        // row.
        events.push_back(cell.textLabel()->text() + " button " + std::to_string(index));
    }
    bool shouldHideUtilityButtonsOnSwipe(SwipeableTableViewCell&) override { return true; }
    // The same answer is given for every target state, so false keeps every row centred.
    bool canSwipeToState(SwipeableTableViewCell&, SwipeableCellState) override { return mayOpen; }
};

class SwipeableTableViewCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        table = std::make_shared<TableView>(Rect{0, 0, 375, 440});
        table->registerClass<SwipeableTableViewCell>("Fav");
        table->setDataSource(list);
        table->setDelegate(list);
        window->addSubview(table);
        window->layoutIfNeeded();
    }

    // Returns the live cell for a row, or null when the row has no cell on screen, as the scroll
    // test expects for row 0.
    std::shared_ptr<SwipeableTableViewCell> cell(int row) const
    {
        return std::dynamic_pointer_cast<SwipeableTableViewCell>(table->cellForRowAtIndexPath({0, row}));
    }
    Point rowPoint(int row, double x = 200) const
    {
        // Row rects are in the table's content coordinates; converting with nullptr gives window
        // points, which drags and hitTest take.
        return table->convertPointTo({x, table->rectForRowAtIndexPath({0, row}).midY()}, nullptr);
    }
    // Starts at x 300 and moves by dx in 20 steps; a negative dx swipes left to reveal the
    // right-side buttons.
    void swipe(int row, double dx) { touches::drag(*window, rowPoint(row, 300), rowPoint(row, 300 + dx), 20); }

    std::shared_ptr<Favourites> list = std::make_shared<Favourites>();
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
};

} // namespace

TEST_F(SwipeableTableViewCellTest, LeftSwipeRevealsTheButtonsAndATapReportsItsIndex)
{
    swipe(1, -40); // less than half of the buttons: back closed
    EXPECT_EQ(cell(1)->cellState(), SwipeableCellState::Center);

    // With two buttons, the revealed width is twice kDefaultButtonWidth. The content view moves
    // left by that width, to −180, so each button is 90 wide.
    swipe(1, -120);
    ASSERT_EQ(cell(1)->cellState(), SwipeableCellState::RightButtonsShown);
    EXPECT_EQ(cell(1)->revealedWidth(), 2 * SwipeableTableViewCell::kDefaultButtonWidth);
    EXPECT_EQ(cell(1)->contentView()->frame().x, -180);

    // The buttons are real subviews where they show: "删除" at the right edge.
    Point deletePoint = rowPoint(1, 375 - 45);
    // 375 − 45 lies half a 90-point button in from the right edge, so it falls inside the second
    // button, index 1.
    auto hit = std::dynamic_pointer_cast<Button>(window->hitTest(deletePoint));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->currentTitle(), "删除");
    touches::tap(*window, deletePoint);
    EXPECT_EQ(list->events, std::vector<std::string>{"fav 1 button 1"});

    // Swiping another row closes this one; a tap on the open row's content closes it without selecting.
    swipe(3, -150);
    EXPECT_EQ(cell(1)->cellState(), SwipeableCellState::Center);
    EXPECT_EQ(cell(3)->cellState(), SwipeableCellState::RightButtonsShown);
    touches::tap(*window, rowPoint(3, 60));
    EXPECT_EQ(cell(3)->cellState(), SwipeableCellState::Center);
    // After the first tap closed the row without an event, this second tap selects it.
    touches::tap(*window, rowPoint(3, 60));
    EXPECT_EQ(list->events, (std::vector<std::string>{"fav 1 button 1", "select 3"}));
}

TEST_F(SwipeableTableViewCellTest, VerticalDragsScrollTheTableAndReusedCellsComeBackClosed)
{
    swipe(0, -150);
    ASSERT_EQ(cell(0)->cellState(), SwipeableCellState::RightButtonsShown);
    auto opened = cell(0);
    // Dragging from row 8's middle up to row 0's scrolls the table by eight rows. After a second
    // to settle, row 0 has no live cell, and the cell it had comes back closed.
    touches::drag(*window, rowPoint(8), rowPoint(0), 20);
    Clock::advance(1);
    EXPECT_GT(table->contentOffset().y, 300);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(opened->cellState(), SwipeableCellState::Center); // back from the pool, reset
    for (const auto& visible : table->visibleCells())
        EXPECT_EQ(std::dynamic_pointer_cast<SwipeableTableViewCell>(visible)->cellState(), SwipeableCellState::Center);
}

TEST_F(SwipeableTableViewCellTest, CellsWithoutButtonsOrNotAllowedToOpenStayClosed)
{
    // Without buttons a swipe has nothing to reveal, so the revealed width stays 0.
    list->withButtons = false;
    table->reloadData();
    swipe(2, -150);
    EXPECT_EQ(cell(2)->revealedWidth(), 0);

    list->withButtons = true;
    // The buttons are present, but canSwipeToState refuses, so the cell stays centred.
    list->mayOpen = false;
    table->reloadData();
    swipe(2, -150);
    EXPECT_EQ(cell(2)->cellState(), SwipeableCellState::Center);
    EXPECT_EQ(cell(2)->revealedWidth(), 0);
}
