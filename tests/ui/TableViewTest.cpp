/*
 * Tests a TableView's layout, cell reuse, selection, editing, scrolling and height caching against
 * small data sources defined in this file. Rows supplies sectioned text with optional titles,
 * header views, row and header heights, index titles and swipe-to-delete, and logs selection and
 * commit events. NoteCell works with Rows::staleNotes to catch reused cells that came back without
 * being reset. RecordRows ties each row's height to a record it names by address, so a test can
 * see which heights the table asks again. Tests call show, or build the table themselves, before
 * reading anything: show creates the window and table, wires the source and lays them out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "Touches.h"

using namespace platform;

namespace {

// A cell that remembers what it showed, to prove that reuse resets it.
class NoteCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    // The base reset runs first, then note is cleared. If a note survived, cellForRowAtIndexPath
    // would record it as stale. reuses counts how many times this cell went back to the pool.
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        note.clear();
        ++reuses;
    }
    std::string note;
    int reuses = 0;
};

// Rows of text in sections, with optional titles and heights; swipe-to-delete removes rows.
struct Rows : TableViewDataSource, TableViewDelegate {
    // Holds one vector of row texts per section. The section and row counts given to the table
    // come straight from these sizes, so erasing a row here must be matched by a table update.
    std::vector<std::vector<std::string>> sections;
    // May be shorter than sections; a section without an entry reads as untitled.
    std::vector<std::string> titles;
    // When left empty, the height hooks fall back to the delegate's defaults, and no header view
    // is given.
    std::function<double(const IndexPath&)> height;
    std::function<double(int)> headerHeight;
    std::function<std::shared_ptr<View>(int)> headerView;
    std::vector<std::string> indexTitles;
    bool editable = false;
    int cellsMade = 0;
    std::vector<std::string> events;
    std::vector<std::string> staleNotes;

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(sections[std::size_t(s)].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override
    {
        // A dequeue without an index path may return null, so a new Value1 cell is made and
        // counted; cellsMade bounds how many cells reuse ever needed.
        auto cell = std::static_pointer_cast<NoteCell>(table.dequeueReusableCell("Row"));
        if (!cell) {
            cell = std::make_shared<NoteCell>(TableViewCellStyle::Value1, "Row");
            ++cellsMade;
        }
        // A dequeued cell that still carries a note or a selection was not reset. Its note is kept
        // so a failing test shows which row leaked.
        if (!cell->note.empty() || cell->isSelected())
            staleNotes.push_back(cell->note);
        const auto& text = sections[std::size_t(ip.section)][std::size_t(ip.row)];
        cell->note = text;
        cell->textLabel()->setText(text);
        cell->detailTextLabel()->setText("detail");
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, int s) override
    {
        return std::size_t(s) < titles.size() ? titles[std::size_t(s)] : "";
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return indexTitles; }
    bool canEditRowAtIndexPath(TableView&, const IndexPath&) override { return editable; }
    // The event is logged with the path it was shown for, then the row leaves the data before the
    // table is told. The table therefore finds the reduced count when it checks the data again.
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle, const IndexPath& ip) override
    {
        events.push_back("commit " + std::to_string(ip.section) + "." + std::to_string(ip.row));
        auto& rows = sections[std::size_t(ip.section)];
        rows.erase(rows.begin() + ip.row);
        table.deleteRowsAtIndexPaths({ip}, TableViewRowAnimation::Fade);
    }
    // Uses the default height unless a test set height; the section test gives section 0 rows of
    // 60 and section 1 rows of 44.
    double heightForRowAtIndexPath(TableView& table, const IndexPath& ip) override
    {
        return height ? height(ip) : TableViewDelegate::heightForRowAtIndexPath(table, ip);
    }
    double heightForHeaderInSection(TableView& table, int s) override
    {
        return headerHeight ? headerHeight(s) : TableViewDelegate::heightForHeaderInSection(table, s);
    }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override
    {
        return headerView ? headerView(s) : nullptr;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override
    {
        events.push_back("select " + std::to_string(ip.section) + "." + std::to_string(ip.row));
    }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& ip) override
    {
        events.push_back("deselect " + std::to_string(ip.section) + "." + std::to_string(ip.row));
    }
};

// Rows whose heights follow from their records: each record is the row's
// height, and every height asked is noted.
struct RecordRows : TableViewDataSource, TableViewDelegate {
    // Each record is both a row's height and, by its address, the row's identity. A fresh
    // shared_ptr has a new address even when its height repeats an old one.
    std::vector<std::shared_ptr<int>> records;
    bool namesRecords = true;
    // Heights in the order they were asked; each step clears it before changing anything.
    std::vector<int> asked;

    int numberOfRowsInSection(TableView&, int) override { return int(records.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        return std::make_shared<TableViewCell>();
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath& ip) override
    {
        asked.push_back(*records[std::size_t(ip.row)]);
        return *records[std::size_t(ip.row)];
    }
    // Returns the record's address as the row's identity. When namesRecords is false it returns
    // null, and the test then expects every row's height to be asked again.
    const void* recordForRowAtIndexPath(TableView&, const IndexPath& ip) override
    {
        return namesRecords ? records[std::size_t(ip.row)].get() : nullptr;
    }
};

// Produces texts "row 0" up to "row count−1", so each text tells its own row index.
std::vector<std::string> numbered(int count)
{
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back("row " + std::to_string(i));
    return rows;
}

class TableViewTest : public ::testing::Test {
protected:
    // Builds a new window and table on each call, using the rows pointer as it is at that moment.
    // A test that replaces rows therefore calls show again, as the section test does.
    void show(TableViewStyle style = TableViewStyle::Plain, Rect frame = {0, 0, 375, 440})
    {
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        table = std::make_shared<TableView>(frame, style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        // A first layout here creates the visible cells before any test looks at subviews.
        window->layoutIfNeeded();
    }

    // The texts of the cells that are subviews of the table, in subview order.
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        // Subviews that are not cells, such as header views, are skipped.
        for (const auto& sub : table->subviews())
            if (auto cell = std::dynamic_pointer_cast<TableViewCell>(sub))
                texts.push_back(cell->textLabel()->text());
        return texts;
    }

    // The row's centre, converted from the table's content coordinates to the window, where
    // touches are sent.
    Point windowPointOfRow(const IndexPath& ip) const
    {
        return table->convertPointTo(table->rectForRowAtIndexPath(ip).center(), nullptr);
    }

    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
};

} // namespace

TEST_F(TableViewTest, ScrollingThreeHundredRowsKeepsOnlyTheVisibleCellsAndResetsReusedOnes)
{
    // 300 rows of 44 points make 13200 points of content, and the 440-point table shows rows 0 to
    // 9 at rest.
    rows->sections = {numbered(300)};
    show();
    EXPECT_EQ(table->contentSize().height, 300 * 44);
    EXPECT_EQ(shownTexts(), std::vector<std::string>(numbered(10)));
    // Row 0 is selected before scrolling, to check that the selection outlives its cell going to
    // the pool and shows again when the row returns.
    table->selectRowAtIndexPath({0, 0}, false, TableViewScrollPosition::None);

    std::size_t mostCells = 0;
    // Steps of 37 are not a multiple of 44, so many offsets cut a row at the top. y / 44,
    // truncated, is the first row that shows: y 74 shows rows 1 to 11, which is eleven cells.
    for (double y = 0; y <= table->maximumOffset().y; y += 37) {
        table->setContentOffset({0, y});
        // Counts the cells attached at this offset; the maximum over the loop bounds what reuse
        // keeps live.
        std::size_t live = shownTexts().size();
        mostCells = std::max(mostCells, live);
        // Every row that shows has its cell, in row order.
        auto paths = table->indexPathsForVisibleRows();
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(paths.front().row, int(y / 44));
        EXPECT_EQ(shownTexts().front(), "row " + std::to_string(int(y / 44)));
    }
    EXPECT_LE(mostCells, 11u); // 440 points of 44-point rows: ten, and one more while a row is cut
    // cellsMade staying at eleven or below shows that cells were taken from the pool and not made
    // per row.
    EXPECT_LE(rows->cellsMade, 11);
    // The last offset, 344 × 37 = 12728, is 32 short of the maximum 12760, and row 299, starting
    // at 13156, still shows.
    EXPECT_EQ(shownTexts().back(), "row 299");
    // Cells came back reset: no earlier row's note, no selection.
    EXPECT_TRUE(rows->staleNotes.empty());
    // Row 0 is far off screen and has no cell, yet the table still reports it as the selected row.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0}) == nullptr);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0}));

    // Back at the top the selected row shows selected again; reloading drops the selection.
    table->setContentOffset({0, 0});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    // reloadData drops the selection and refreshes the visible cells, still taking them from the
    // pool.
    table->reloadData();
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_LE(rows->cellsMade, 11);
}

TEST_F(TableViewTest, SectionsHeadersAndRowHeightsPlaceTheRows)
{
    struct Case {
        const char* what;
        TableViewStyle style;
        std::vector<std::string> titles;
        std::function<double(int)> headerHeight;
        std::vector<double> expectedSectionTops; // of the first row of each section
        double expectedContentHeight;
    } cases[] = {
        // Plain: untitled sections have no header or footer; titled ones 22 points.
        {"plain, no titles", TableViewStyle::Plain, {}, {}, {0, 2 * 60}, 2 * 60 + 44},
        {"plain, titled", TableViewStyle::Plain, {"热门评论", "最新评论"}, {}, {22, 22 + 120 + 22}, 22 + 120 + 22 + 44},
        // Asked heights win, also zero for a titled section.
        {"plain, asked heights", TableViewStyle::Plain, {"A", "B"}, [](int s) { return s == 0 ? 40.0 : 0.0; },
         {40, 40 + 120}, 40 + 120 + 44},
        // Grouped: every section has its header (28) and footer (10).
        {"grouped", TableViewStyle::Grouped, {}, {}, {28, 28 + 120 + 10 + 28}, 28 + 120 + 10 + 28 + 44 + 10},
    };
    // Each case uses fresh data: two rows of 60 in section 0 and one row of 44 in section 1.
    // Section 1's first row therefore sits below 120 points of rows plus the style's header and
    // footer space, for example 28 + 120 + 10 + 28 = 186 for grouped.
    for (const auto& c : cases) {
        rows = std::make_shared<Rows>();
        rows->sections = {{"a", "b"}, {"c"}};
        rows->titles = c.titles;
        rows->headerHeight = c.headerHeight;
        rows->height = [](const IndexPath& ip) { return ip.section == 0 ? 60.0 : 44.0; };
        show(c.style);
        EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).y, c.expectedSectionTops[0]) << c.what;
        // Row 1 of section 0 lies one 60-point row below row 0 and spans the table's full width.
        EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (Rect{0, c.expectedSectionTops[0] + 60, 375, 60})) << c.what;
        EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).y, c.expectedSectionTops[1]) << c.what;
        EXPECT_EQ(table->contentSize().height, c.expectedContentHeight) << c.what;
        // The live cell's frame must match the computed rect, not only rectForRowAtIndexPath.
        EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->frame().y, c.expectedSectionTops[1]) << c.what;
    }

    // Titles show as header views between the rows, in screen order.
    rows = std::make_shared<Rows>();
    rows->sections = {{"hot"}, {"new"}};
    rows->titles = {"热门评论", "最新评论"};
    show();
    std::vector<std::string> order;
    // Header views are told apart from cells by a Label as their first subview; its text is the
    // section title.
    for (const auto& sub : table->subviews()) {
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(sub))
            order.push_back(cell->textLabel()->text());
        else if (!sub->subviews().empty())
            if (auto label = std::dynamic_pointer_cast<Label>(sub->subviews().front()))
                order.push_back(label->text());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"热门评论", "hot", "最新评论", "new"}));

    // A section's own header view takes the place of its title.
    auto banner = std::make_shared<View>();
    // Section 1 gets the banner and section 0 keeps its title. The banner lands at 22 + 44 = 66,
    // below section 0's 22-point header and 44-point row, with a titled header's 22-point height.
    rows->headerView = [&banner](int s) { return s == 1 ? banner : nullptr; };
    table->reloadData();
    EXPECT_EQ(banner->superview(), table);
    EXPECT_EQ(banner->frame(), (Rect{0, 22 + 44, 375, 22}));

    // A table header view moves every row down by its height.
    table->setTableHeaderView(std::make_shared<View>(Rect{0, 0, 100, 150}));
    // The header view keeps its height of 150 but is widened to the table's 375. Rows shift down
    // by 150, so row 0 now starts at 150 + 22.
    EXPECT_EQ(table->tableHeaderView()->frame(), (Rect{0, 0, 375, 150}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).y, 150 + 22);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->frame().y, 150 + 22);
}

TEST_F(TableViewTest, ARowsHeightIsAskedAgainOnlyWhenItsRecordOrTheTablesWidthChanges)
{
    auto data = std::make_shared<RecordRows>();
    // Six records with heights 40 to 45; the first layout asks each of them once, in row order.
    for (int height = 40; height < 46; ++height)
        data->records.push_back(std::make_shared<int>(height));
    window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    table = std::make_shared<TableView>(Rect{0, 0, 375, 440});
    table->setDataSource(data);
    table->setDelegate(data);
    window->addSubview(table);
    window->layoutIfNeeded();
    EXPECT_EQ(data->asked, (std::vector<int>{40, 41, 42, 43, 44, 45}));

    // Each new record is a new allocation, so its address is new whatever its height.
    auto record = [](int height) { return std::make_shared<int>(height); };
    // The expected asks follow from heights being kept per record and width. New or replaced
    // records are asked; removing or moving existing ones asks nothing. A new width asks every
    // row, and rows that name no record are all asked on each reload.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<int> asked;
    } steps[] = {
        {"a page appended", [&] { data->records.insert(data->records.end(), {record(50), record(51)}); }, {50, 51}},
        {"a row's record replaced", [&] { data->records[2] = record(60); }, {60}},
        {"the first row taken out", [&] { data->records.erase(data->records.begin()); }, {}},
        {"a row put in at the top", [&] { data->records.insert(data->records.begin(), record(70)); }, {70}},
        {"nothing changed", [] {}, {}},
        {"the table narrower", [&] { table->setFrame({0, 0, 320, 440}); }, {70, 41, 60, 43, 44, 45, 50, 51}},
        {"rows that name no record", [&] { data->namesRecords = false; }, {70, 41, 60, 43, 44, 45, 50, 51}},
    };
    for (const auto& step : steps) {
        data->asked.clear();
        step.change();
        // reloadData followed by layout is what triggers the asks, and only this step's asks are
        // compared.
        table->reloadData();
        window->layoutIfNeeded();
        EXPECT_EQ(data->asked, step.asked) << step.what;
        // The heights kept are the records' own: every row sits below the ones above it.
        double top = 0;
        for (std::size_t r = 0; r < data->records.size(); ++r) {
            // Every rect must carry its record's own height at the current width, so a kept height
            // attached to the wrong row would show up here.
            EXPECT_EQ(table->rectForRowAtIndexPath({0, int(r)}), (Rect{0, top, table->bounds().width, double(*data->records[r])}))
                << step.what << ", row " << r;
            top += *data->records[r];
        }
        EXPECT_EQ(table->contentSize().height, top) << step.what;
    }
}

TEST_F(TableViewTest, TapSelectsTheRowUnderTheFingerAndDeselectsThePreviousOne)
{
    rows->sections = {numbered(5)};
    show();
    // The second tap deselects row 2 before selecting row 4, and the delegate hears the events in
    // that order.
    touches::tap(*window, windowPointOfRow({0, 2}));
    touches::tap(*window, windowPointOfRow({0, 4}));
    EXPECT_EQ(rows->events, (std::vector<std::string>{"select 0.2", "deselect 0.2", "select 0.4"}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 4})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());

    // A button inside a cell takes its own tap; a table that allows no selection reports nothing.
    auto button = std::make_shared<Button>(Rect{300, 5, 60, 30});
    int buttonTaps = 0;
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++buttonTaps; });
    // A 60 by 30 button at x 300 goes into row 1's content view, and its centre, (30,15) in its
    // own coordinates, is tapped through the window.
    table->cellForRowAtIndexPath({0, 1})->contentView()->addSubview(button);
    touches::tap(*window, button->convertPointTo({30, 15}, nullptr));
    // With selection off, the tap on row 3 adds no event. The button tap added none either, so the
    // log stays at the earlier three.
    table->setAllowsSelection(false);
    touches::tap(*window, windowPointOfRow({0, 3}));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(rows->events.size(), 3u);
}

TEST_F(TableViewTest, SwipeToDeleteShowsTheButtonAndCommitsTheRowItWasShownFor)
{
    rows->sections = {numbered(5)};
    rows->editable = true;
    show();
    // Row 3 is selected first, to check that the selection follows it to index 2 once row 1 above
    // it is deleted.
    table->selectRowAtIndexPath({0, 3}, false, TableViewScrollPosition::None);
    Point row1 = windowPointOfRow({0, 1});
    // A 120-point left drag across row 1 shows its delete confirmation, because editable is true.
    touches::drag(*window, row1, {row1.x - 120, row1.y});
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->isShowingDeleteConfirmation());

    // The button is a real subview: a tap at its place deletes row 1.
    auto hit = window->hitTest(cell->convertPointTo({375 - 30, 22}, nullptr));
    // The point 30 in from the cell's right edge, at mid-height of a 44-point row, must hit a
    // Button; tapping there commits the deletion of row 1.
    auto deleteButton = std::dynamic_pointer_cast<Button>(hit);
    ASSERT_TRUE(deleteButton);
    EXPECT_EQ(deleteButton->currentTitle(), "删除");
    touches::tap(*window, cell->convertPointTo({375 - 30, 22}, nullptr));
    EXPECT_EQ(rows->events, std::vector<std::string>{"commit 0.1"});
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    // Rows below the deleted one move up, and the content shrinks to 4 × 44 = 176.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"row 0", "row 2", "row 3", "row 4"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2})); // the selection moved up with its row
    EXPECT_EQ(table->contentSize().height, 4 * 44);
    EXPECT_FALSE(cell->isShowingDeleteConfirmation());

    // A tap elsewhere while the button shows only hides it.
    Point row0 = windowPointOfRow({0, 0});
    touches::drag(*window, row0, {row0.x - 120, row0.y});
    ASSERT_TRUE(table->cellForRowAtIndexPath({0, 0})->isShowingDeleteConfirmation());
    // Tapping row 2 while row 0's button shows only hides the button, and no select event joins
    // the log.
    touches::tap(*window, windowPointOfRow({0, 2}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isShowingDeleteConfirmation());
    EXPECT_EQ(rows->events.size(), 1u);

    // Rows the data source does not let edit show no button.
    rows->editable = false;
    touches::drag(*window, row0, {row0.x - 120, row0.y});
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isShowingDeleteConfirmation());

    // A deletion that does not match the data reloads instead of breaking.
    table->deleteRowsAtIndexPaths({{0, 0}, {0, 9}}, TableViewRowAnimation::Fade);
    // Row 9 does not exist among four rows. The data source still holds four rows, and the table
    // still shows four cells.
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(shownTexts().size(), 4u);
}

TEST_F(TableViewTest, ScrollToRowPutsItWhereAskedWithinTheContent)
{
    rows->sections = {numbered(100)};
    show();
    // Offsets for 100 rows of 44 in a 440-point view. Middle centres row 50 at 2200 + 22 − 220 =
    // 2002. Bottom puts its foot, 2244, at the view's foot, giving 1804. None leaves a visible row
    // alone and otherwise moves the shortest way. Results are clamped between 0 and 4400 − 440 =
    // 3960.
    struct Case {
        int row;
        TableViewScrollPosition position;
        double from;
        double expected;
    } cases[] = {
        {50, TableViewScrollPosition::Top, 0, 50 * 44},
        {50, TableViewScrollPosition::Middle, 0, 50 * 44 + 22 - 220},
        {50, TableViewScrollPosition::Bottom, 0, 51 * 44 - 440},
        {5, TableViewScrollPosition::None, 0, 0},               // already visible: stays
        {50, TableViewScrollPosition::None, 0, 51 * 44 - 440},  // below: to the bottom
        {10, TableViewScrollPosition::None, 2000, 10 * 44},     // above: to the top
        {99, TableViewScrollPosition::Top, 0, 100 * 44 - 440},  // never past the end
        {0, TableViewScrollPosition::Bottom, 500, 0},           // nor before the start
    };
    for (const auto& c : cases) {
        table->setContentOffset({0, c.from});
        // Without animation the offset changes at once, and the row has a live cell afterwards.
        table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.expected) << c.row << " from " << c.from;
        EXPECT_TRUE(table->cellForRowAtIndexPath({0, c.row})) << c.row;
    }

    // Animated, it arrives after the scroll animation on the clock.
    table->setContentOffset({0, 0});
    table->scrollToRowAtIndexPath({0, 60}, TableViewScrollPosition::Top, true);
    // With animation the offset reaches 60 × 44 = 2640 only once the clock passes
    // kAnimationDuration.
    Clock::advance(ScrollView::kAnimationDuration + 0.1);
    EXPECT_EQ(table->contentOffset().y, 60 * 44);

    // The index strip scrolls to the section of the tapped title.
    rows->sections = {numbered(20), numbered(20), numbered(20)};
    rows->indexTitles = {"A", "B", "C"};
    table->reloadData();
    table->setContentOffset({0, 0});
    // The index strip is found as a subview holding buttons titled after indexTitles. Tapping B
    // scrolls to section 1, whose first row is at 20 × 44 = 880, because untitled plain sections
    // have no headers.
    for (const auto& sub : table->subviews())
        for (const auto& item : sub->subviews())
            if (auto button = std::dynamic_pointer_cast<Button>(item); button && button->currentTitle() == "B")
                touches::tap(*window, button->convertPointTo({10, 7}, nullptr));
    EXPECT_EQ(table->contentOffset().y, 20 * 44);
    EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(TableViewTest, TheUiDriverReadsTheRowsOnScreenAndTapsThem)
{
    rows->sections = {numbered(40)};
    show();
    platform::testing::UiDriver driver;
    // The dump lists views with their class and frame, and texts in quotes. Row 1's cell is at
    // (0,44,375,44). Row 9 is the last within 440 points, and row 10 starts at 440, the table's
    // edge.
    std::string dump = driver.dump();
    EXPECT_NE(dump.find("TableViewCell (0,44,375,44)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"row 9\""), std::string::npos);
    EXPECT_EQ(dump.find("\"row 10\""), std::string::npos); // below the table's edge
    EXPECT_TRUE(driver.tap("row 3"));
    // At offset 30 × 44 = 1320, rows 30 to 39 show, so row 35 can be tapped and row 3 no longer
    // shows.
    table->setContentOffset({0, 30 * 44});
    EXPECT_TRUE(driver.tap("row 35"));
    EXPECT_FALSE(driver.shows("row 3"));
    EXPECT_EQ(rows->events, (std::vector<std::string>{"select 0.3", "deselect 0.3", "select 0.35"}));
}
