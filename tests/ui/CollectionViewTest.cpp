/*
 * Tests CollectionView and its flow layout. The first test builds one view per case and compares
 * each item's frame and the content height with hand-worked numbers. The second test puts a view
 * in a window and checks reading order, selection by tap, cell reuse while scrolling, and
 * reloading a single section. Items serves as both data source and delegate, and counts what the
 * view asks of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/UiDriver.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

// Clearing the label on reuse lets Items spot any cell handed back without going through
// prepareForReuse.
class TextCell : public CollectionViewCell {
public:
    explicit TextCell(const Rect& frame) : CollectionViewCell(frame)
    {
        label = std::make_shared<Label>();
        contentView()->addSubview(label);
    }
    void prepareForReuse() override
    {
        CollectionViewCell::prepareForReuse();
        label->setText("");
    }
    std::shared_ptr<Label> label;
};

// Items of given sizes in sections; the layout's values are set on the layout itself.
struct Items : CollectionViewDataSource, CollectionViewDelegate {
    std::vector<std::vector<Size>> sections;
    // Holds cell addresses, so its size is the number of distinct cell objects ever handed out.
    std::set<const CollectionViewCell*> distinctCells;
    int cellsAsked = 0;
    int headersAsked = 0;
    // Holds text found on a dequeued cell before it is filled. Any entry means a cell was reused
    // without being reset.
    std::vector<std::string> staleTexts;
    std::vector<IndexPath> selected;

    int numberOfSectionsInCollectionView(CollectionView&) override { return int(sections.size()); }
    int numberOfItemsInSection(CollectionView&, int s) override { return int(sections[std::size_t(s)].size()); }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, const IndexPath& ip) override
    {
        // The static cast relies on "Item" being registered as TextCell, which both tests do
        // before setting the data source.
        auto cell = std::static_pointer_cast<TextCell>(cv.dequeueReusableCell("Item", ip));
        ++cellsAsked;
        distinctCells.insert(cell.get());
        if (!cell->label->text().empty())
            staleTexts.push_back(cell->label->text());
        // Labels read "section.item", for example "1.2". The driver taps and finds cells by this
        // text.
        cell->label->setText(std::to_string(ip.section) + "." + std::to_string(ip.item()));
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& cv,
                                                                              const std::string& kind,
                                                                              const IndexPath& ip) override
    {
        ++headersAsked;
        return cv.dequeueReusableSupplementaryView(kind, "Title", ip);
    }
    Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, const IndexPath& ip) override
    {
        // Each item's size is read from sections, so the index path must be in range for the
        // current data.
        return sections[std::size_t(ip.section)][std::size_t(ip.item())];
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override { selected.push_back(ip); }
};

std::vector<Size> repeated(int count, Size size) { return std::vector<Size>(std::size_t(count), size); }

} // namespace

TEST(CollectionViewFlowLayoutTest, ItemSizesInsetsAndSpacingGiveTheseFrames)
{
    // Case one has 345 points between insets: three 100-point items leave 45, giving two gaps of
    // 22.5, so items sit at x 15, 137.5 and 260. Lines fall at y 10, 120 and 230. Height is 10 +
    // 300 + 20 + 10 = 340. A lone single line keeps the minimum spacing: x 0, 55 and 110. Within a
    // 40-high line, a 20-high item sits at y 10.
    struct Case {
        const char* what;
        std::vector<std::vector<Size>> sections;
        EdgeInsets inset;
        double lineSpacing, itemSpacing;
        Size header, footer;
        std::vector<std::pair<IndexPath, Rect>> expected;
        double contentHeight;
    } cases[] = {
        {"full lines spread over the width, the last one keeps their columns",
         {repeated(7, {100, 100})}, {10, 15, 10, 15}, 10, 10, {}, {},
         {{{0, 0}, {15, 10, 100, 100}}, {{0, 1}, {137.5, 10, 100, 100}}, {{0, 2}, {260, 10, 100, 100}},
          {{0, 3}, {15, 120, 100, 100}}, {{0, 5}, {260, 120, 100, 100}},
          {{0, 6}, {15, 230, 100, 100}}},
         340},
        {"a last line of several items keeps the spacing of the lines above",
         {repeated(5, {100, 100})}, {0, 15, 0, 15}, 10, 10, {}, {},
         {{{0, 3}, {15, 110, 100, 100}}, {{0, 4}, {137.5, 110, 100, 100}}},
         210},
        {"a single line keeps the minimum spacing; items centre on the line's height",
         {{{50, 20}, {50, 40}, {50, 30}}}, {}, 10, 5, {}, {},
         {{{0, 0}, {0, 10, 50, 20}}, {{0, 1}, {55, 0, 50, 40}}, {{0, 2}, {110, 5, 50, 30}}},
         40},
        {"headers, footers and insets stack the sections",
         {repeated(2, {100, 50}), repeated(1, {100, 50})}, {5, 0, 5, 0}, 10, 10, {0, 30}, {0, 20},
         {{{0, 0}, {0, 35, 100, 50}}, {{0, 1}, {110, 35, 100, 50}}, {{1, 0}, {0, 145, 100, 50}}},
         30 + 5 + 50 + 5 + 20 + 30 + 5 + 50 + 5 + 20},
        {"an item wider than the space stands alone at the left inset",
         {{{400, 30}, {100, 30}}}, {0, 10, 0, 10}, 8, 10, {}, {},
         {{{0, 0}, {10, 0, 400, 30}}, {{0, 1}, {10, 38, 100, 30}}},
         68},
        {"an empty section takes only its header and footer",
         {{}, repeated(1, {100, 50})}, {5, 0, 5, 0}, 10, 10, {0, 30}, {0, 20},
         {{{1, 0}, {0, 30 + 20 + 30 + 5, 100, 50}}},
         30 + 20 + 30 + 5 + 50 + 5 + 20},
    };
    // In the stacked-sections case, section 1 begins after 30 + 5 + 50 + 5 + 20 = 110 points, so
    // its item sits at 110 + 30 + 5 = 145. A 400-wide item exceeds the 355 available and sits
    // alone at x 10. The next line sits at 30 + 8 = 38.
    for (const auto& c : cases) {
        auto items = std::make_shared<Items>();
        items->sections = c.sections;
        auto layout = std::make_shared<CollectionViewFlowLayout>();
        layout->sectionInset = c.inset;
        layout->minimumLineSpacing = c.lineSpacing;
        layout->minimumInteritemSpacing = c.itemSpacing;
        layout->headerReferenceSize = c.header;
        layout->footerReferenceSize = c.footer;
        // At 2000 points tall, every case's items fall on screen, so each one has a cell to
        // compare.
        auto cv = std::make_shared<CollectionView>(Rect{0, 0, 375, 2000}, layout);
        cv->registerClass<TextCell>("Item");
        cv->setDataSource(items);
        cv->setDelegate(items);
        cv->layoutIfNeeded();
        for (const auto& [ip, frame] : c.expected) {
            EXPECT_EQ(layout->frameForItem(ip), frame) << c.what << " item " << ip.section << "." << ip.item();
            // The view returns cells only for items on screen. The assertion stops a missing cell
            // from being dereferenced on the next line.
            ASSERT_TRUE(cv->cellForItemAtIndexPath(ip)) << c.what;
            EXPECT_EQ(cv->cellForItemAtIndexPath(ip)->frame(), frame) << c.what;
        }
        EXPECT_EQ(cv->contentSize().height, c.contentHeight) << c.what;
    }
}

// With a 375-wide view and 15-point insets, three 100-point items fit per line. Section 1's 200
// items make the content far taller than the 250-point view.
TEST(CollectionViewTest, ReusesItemsAndHeadersSelectsByTapAndReloadsOneSection)
{
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto items = std::make_shared<Items>();
    items->sections = {repeated(3, {100, 100}), repeated(200, {100, 100})};
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->sectionInset = {0, 15, 0, 15};
    layout->headerReferenceSize = {0, 40};
    auto cv = std::make_shared<CollectionView>(Rect{0, 64, 375, 250}, layout);
    cv->registerClass<TextCell>("Item");
    cv->registerClassForSupplementaryView<CollectionReusableView>(CollectionView::kSectionHeader, "Title");
    cv->setDataSource(items);
    cv->setDelegate(items);
    window->addSubview(cv);
    window->layoutIfNeeded();

    // Items are subviews in reading order; a tap on one selects it.
    std::vector<std::string> texts;
    // Only six cells are on screen. Header 40 plus one line of 100 ends section 0 at 140. Section
    // 1's header ends at 180, and its first line runs from 180 to 280, crossing the 250-point
    // bottom edge. Its next line starts at 280 or lower.
    for (const auto& sub : cv->subviews())
        if (auto cell = std::dynamic_pointer_cast<TextCell>(sub))
            texts.push_back(cell->label->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"0.0", "0.1", "0.2", "1.0", "1.1", "1.2"}));
    platform::testing::UiDriver driver;
    // The driver finds the label "1.1" and taps it. The delegate receives index path (1, 1), and
    // the cell becomes selected.
    EXPECT_TRUE(driver.tap("1.1"));
    EXPECT_EQ(items->selected, std::vector<IndexPath>{IndexPath::forItem(1, 1)});
    EXPECT_TRUE(cv->cellForItemAtIndexPath({1, 1})->isSelected());
    EXPECT_NE(driver.dump().find("\"1.2\""), std::string::npos);

    // Scrolling through 203 items keeps about a screenful of cells alive.
    std::size_t mostCells = 0;
    // Steps of 45 points run from the top to the maximum offset, recording the most cells on
    // screen at any offset.
    for (double y = 0; y <= cv->maximumOffset().y; y += 45) {
        cv->setContentOffset({0, y});
        mostCells = std::max(mostCells, cv->visibleCells().size());
    }
    EXPECT_LE(mostCells, 12u); // at most four lines of three meet a 250-point window
    // Twelve or fewer distinct cells across 203 items shows the cells are reused from a pool
    // rather than made once per item.
    EXPECT_LE(items->distinctCells.size(), 12u);
    // Every item is asked for at least once during the scroll, so the count reaches at least 203.
    EXPECT_GE(items->cellsAsked, 203);
    EXPECT_TRUE(items->staleTexts.empty()); // reused cells came back reset
    EXPECT_EQ(items->headersAsked, 2);           // each section header once; they scroll away and stay away

    // Reloading section 1 asks again for its items only; section 0 keeps its cells.
    cv->setContentOffset({0, 0});
    auto firstSectionCell = cv->cellForItemAtIndexPath({0, 0});
    items->sections[1] = repeated(2, {100, 100});
    // Only section 1 is rebuilt. It shrinks to two items, so (1, 2) has no cell, and the selection
    // on (1, 1) is dropped rather than moved to another item.
    cv->reloadSections({1});
    EXPECT_EQ(cv->cellForItemAtIndexPath({0, 0}), firstSectionCell);
    EXPECT_EQ(cv->numberOfItemsInSection(1), 2);
    EXPECT_FALSE(cv->cellForItemAtIndexPath({1, 2}));
    ASSERT_TRUE(cv->cellForItemAtIndexPath({1, 0}));
    EXPECT_FALSE(cv->cellForItemAtIndexPath({1, 0})->isSelected());
    EXPECT_TRUE(cv->indexPathsForSelectedItems().empty());
}
