#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/MallRequest.h"
#include "core/MessageTool.h"
#include "core/PagedList.h"
#include "platform/foundation/Json.h"
#include "platform/net/RequestError.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/UiDriver.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/Gate.h"

namespace {

using platform::testing::waitForRequests;

struct ListRow {
    int id = 0;
    int segment = 0;
};

// A list of rows from "/list/<segment>/<page>": each page holds three ids,
// 1000 × segment + 3 × (page − 1) + 1 .. + 3 (the same in every segment where
// the test says so), unless the test makes that page empty, refused or
// unreadable.
class RowsOnScreen : public PagedListDelegate<ListRow>, public std::enable_shared_from_this<RowsOnScreen> {
public:
    explicit RowsOnScreen(std::string base) : base_(std::move(base)) {}

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override
    {
        if (unbuildable)
            return nullptr;
        return MallRequest::requestWithUrlStr(base_ + std::to_string(segment) + "/" + std::to_string(page));
    }
    ListPage<ListRow> readPage(int segment, int, platform::FormRequest& reply) override
    {
        const auto body = MallRequest::replyObject(reply);
        if (!body.is_object())
            return ListPage<ListRow>::unreadable();
        if (platform::json::intValue(platform::json::member(body, "Code")) != 0)
            return ListPage<ListRow>::refused();
        std::vector<std::shared_ptr<ListRow>> rows;
        for (const auto& id : platform::json::member(body, "Ids"))
            rows.push_back(std::make_shared<ListRow>(ListRow{platform::json::intValue(id), segment}));
        return ListPage<ListRow>::of(std::move(rows));
    }
    void reloadRows() override
    {
        ++reloads;
        drawn.clear();
        for (const auto& row : list->rows())
            drawn.push_back(row->id);
        if (tableView)
            tableView->reloadData();
    }
    void pageFailed(int, int, platform::FormRequest&) override { ++failures; }

    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const auto& row : list->rows())
            out.push_back(row->id);
        return out;
    }

    std::shared_ptr<PagedList<ListRow>> list;
    // What the table drew at its last reload.
    std::vector<int> drawn;
    int reloads = 0;
    int failures = 0;
    // Whether no request can be made.
    bool unbuildable = false;
    // The table that shows the rows, when the test has one.
    std::shared_ptr<platform::TableView> tableView;

private:
    std::string base_;
};

// A table's rows read from the list, a section for each segment where they
// show together: a row is as high as its id and its segment say (the rows of
// segment 1 stand 50 points higher than those of segment 0 of the same id),
// and every height asked is counted. It names no records itself.
class RowsOfTable : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    static double heightOf(const ListRow& row) { return 40 + row.id % 7 + 50 * row.segment; }

    int numberOfSectionsInTableView(platform::TableView&) override { return sections; }
    int numberOfRowsInSection(platform::TableView&, int section) override
    {
        return static_cast<int>(list->rows(sections > 1 ? section : list->shownSegment()).size());
    }
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView&,
                                                                   const platform::IndexPath&) override
    {
        return std::make_shared<platform::TableViewCell>();
    }
    double heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) override
    {
        ++measured;
        const auto& rows = list->rows(sections > 1 ? path.section : list->shownSegment());
        return heightOf(*rows.at(static_cast<std::size_t>(path.row)));
    }

    std::shared_ptr<PagedList<ListRow>> list;
    int sections = 1;
    int measured = 0;
};

devserver::Reply listReply(std::string body)
{
    devserver::Reply reply;
    reply.body = std::move(body);
    return reply;
}

std::vector<int> idsOfPages(int segment, int pages)
{
    std::vector<int> ids;
    for (int i = 1; i <= 3 * pages; ++i)
        ids.push_back(1000 * segment + i);
    return ids;
}

class ListStateTest : public platform::testing::ServerTest {
protected:
    enum class Answer { Rows, Empty, Refused, Unreadable, Dropped };

    void SetUp() override
    {
        ServerTest::SetUp();
        window = std::make_shared<platform::Window>(platform::Device::screenBounds());
        window->makeKeyAndVisible();
        server.handlePrefix("GET", "/list/", [this](const devserver::RecordedRequest& request) {
            const auto rest = request.path.substr(6);
            const int segment = std::stoi(rest.substr(0, rest.find('/')));
            const int page = std::stoi(rest.substr(rest.find('/') + 1));
            std::lock_guard lock(mutex_);
            asked_.push_back(page);
            const int first = sameIdsInEverySegment_ ? 0 : 1000 * segment;
            switch (answers_[{segment, page}]) {
            case Answer::Empty: return listReply(R"({"Code": 0, "Ids": []})");
            case Answer::Refused: return listReply(R"({"Code": 10001})");
            case Answer::Unreadable: return listReply("<html>busy</html>");
            case Answer::Dropped:
            case Answer::Rows: break;
            }
            nlohmann::json ids = nlohmann::json::array();
            for (int i = 1; i <= 3; ++i)
                ids.push_back(first + 3 * (page - 1) + i);
            return listReply(nlohmann::json{{"Code", 0}, {"Ids", ids}}.dump());
        });
    }
    void TearDown() override
    {
        screen.reset();
        MessageTool::reset();
        ServerTest::TearDown();
    }

    void open(ListState::Rules rules)
    {
        screen = std::make_shared<RowsOnScreen>(url("/list/"));
        screen->list = PagedList<ListRow>::create(screen, rules);
        table = std::make_shared<platform::ScrollView>(platform::Rect{0, 0, 320, 480});
        screen->list->install(*table);
        ASSERT_TRUE(waitForRequests());
    }
    void answer(int segment, int page, Answer kind)
    {
        std::lock_guard lock(mutex_);
        answers_[{segment, page}] = kind;
        if (kind == Answer::Dropped)
            server.closeConnection("/list/" + std::to_string(segment) + "/" + std::to_string(page));
    }
    void pullUp()
    {
        screen->list->footer()->beginRefreshing();
        ASSERT_TRUE(waitForRequests());
    }
    // Holds every reply of the path at the server until the returned gate opens.
    std::shared_ptr<Gate> hold(const std::string& path)
    {
        auto gate = std::make_shared<Gate>();
        server.steer(path, [gate](const devserver::RecordedRequest&, devserver::Reply&) {
            gate->pass();
            return devserver::DevServer::Steer{};
        });
        return gate;
    }
    std::vector<int> asked()
    {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    void serveSameIdsInEverySegment()
    {
        std::lock_guard lock(mutex_);
        sameIdsInEverySegment_ = true;
    }
    // Opens the list on a table in the window whose rows `rows` gives (its list set here).
    void openOnTable(ListState::Rules rules, const std::shared_ptr<RowsOfTable>& rows)
    {
        screen = std::make_shared<RowsOnScreen>(url("/list/"));
        screen->tableView = std::make_shared<platform::TableView>(platform::Rect{0, 0, 320, 480});
        screen->tableView->setDataSource(rows);
        screen->tableView->setDelegate(rows);
        window->addSubview(screen->tableView);
        rows->list = screen->list = PagedList<ListRow>::create(screen, rules);
        screen->list->install(*screen->tableView);
        ASSERT_TRUE(waitForRequests());
    }
    // Every row of the table stands as high as the record it shows says.
    void expectHeightsOfRecordsShown(const RowsOfTable& rows)
    {
        auto& table = *screen->tableView;
        for (int section = 0; section < table.numberOfSections(); ++section) {
            const auto& shown = screen->list->rows(rows.sections > 1 ? section : screen->list->shownSegment());
            ASSERT_EQ(table.numberOfRowsInSection(section), static_cast<int>(shown.size()));
            for (std::size_t row = 0; row < shown.size(); ++row)
                EXPECT_EQ(table.rectForRowAtIndexPath({section, static_cast<int>(row)}).height,
                          RowsOfTable::heightOf(*shown[row]))
                    << "section " << section << ", row " << row;
        }
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::ScrollView> table;
    std::shared_ptr<RowsOnScreen> screen;
    platform::testing::UiDriver ui;

private:
    std::mutex mutex_;
    std::map<std::pair<int, int>, Answer> answers_;
    std::vector<int> asked_;
    bool sameIdsInEverySegment_ = false;
};

TEST_F(ListStateTest, AFirstPageThatDoesNotShowLeavesTheShownPagesCounted)
{
    // Whatever keeps a pull-down's page 1 from showing, the rows of pages 1..3
    // stay and the next pull-up asks for page 4: no page is added twice.
    for (Answer kind : {Answer::Dropped, Answer::Unreadable, Answer::Refused}) {
        SCOPED_TRACE(static_cast<int>(kind));
        open({});
        pullUp();
        pullUp();
        ASSERT_EQ(screen->ids(), idsOfPages(0, 3));
        answer(0, 1, kind);
        screen->list->header()->beginRefreshing();
        ASSERT_TRUE(waitForRequests());
        EXPECT_EQ(screen->ids(), idsOfPages(0, 3));
        EXPECT_EQ(screen->list->pageNumber(), 3);
        answer(0, 1, Answer::Rows);
        server.clearFaults();
        pullUp();
        EXPECT_EQ(screen->ids(), idsOfPages(0, 4));
        EXPECT_FALSE(screen->list->header()->isRefreshing());
        EXPECT_FALSE(screen->list->footer()->isRefreshing());
    }
}

TEST_F(ListStateTest, ALaterPageCountsAsEachListsRuleSays)
{
    struct Case {
        const char* name;
        Answer third;
        bool emptyCounts;
        bool refusedCounts;
        int pageAfter;
    } cases[] = {
        {"empty, stepped back", Answer::Empty, false, false, 2},
        {"empty, kept counted", Answer::Empty, true, false, 3},
        {"refused, stepped back", Answer::Refused, false, false, 2},
        {"refused, kept counted", Answer::Refused, false, true, 3},
        // A failed or unreadable page is never counted, whatever the list keeps.
        {"failed", Answer::Dropped, true, true, 2},
        {"unreadable", Answer::Unreadable, true, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListState::Rules rules;
        rules.emptyPageCounts = c.emptyCounts;
        rules.refusedPageCounts = c.refusedCounts;
        open(rules);
        answer(0, 3, c.third);
        pullUp();
        pullUp();
        EXPECT_EQ(screen->ids(), idsOfPages(0, 2));
        EXPECT_EQ(screen->list->pageNumber(), c.pageAfter);
        answer(0, 3, Answer::Rows);
        server.clearFaults();
        pullUp();
        EXPECT_EQ(asked().back(), c.pageAfter + 1);
        EXPECT_EQ(screen->failures, c.third == Answer::Dropped ? 1 : 0);
    }
}

TEST_F(ListStateTest, APullUpWaitsForThePageStillLoadingAndPagesComeInOrder)
{
    server.delay("/list/0/1", 0.3);
    auto pageTwo = hold("/list/0/2");
    screen = std::make_shared<RowsOnScreen>(url("/list/"));
    screen->list = PagedList<ListRow>::create(screen, {});
    table = std::make_shared<platform::ScrollView>(platform::Rect{0, 0, 320, 480});
    screen->list->install(*table);
    // Pulled twice while page 1 loads: one waiting pull-up, asking page 2 once page 1 has shown.
    screen->list->footer()->beginRefreshing();
    screen->list->pullUp();
    ASSERT_TRUE(platform::testing::waitFor([&] { return pageTwo->reached(); }));
    EXPECT_TRUE(screen->list->footer()->isRefreshing());
    screen->list->pullUp();
    pageTwo->open();
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(asked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(screen->ids(), idsOfPages(0, 3));
    EXPECT_FALSE(screen->list->footer()->isRefreshing());
}

TEST_F(ListStateTest, APullDownSupersedesAPageStillOnItsWay)
{
    open({});
    server.delay("/list/0/2", 0.3);
    screen->list->footer()->beginRefreshing();
    screen->list->header()->beginRefreshing();
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(screen->ids(), idsOfPages(0, 1));
    EXPECT_FALSE(screen->list->footer()->isRefreshing());
    EXPECT_FALSE(screen->list->header()->isRefreshing());
}

TEST_F(ListStateTest, ALateShowingChangesTheRowsAndTheTableInOneStep)
{
    // The overlay waits for the rows, or goes at the reply where the list says so.
    for (bool endsAtReply : {false, true}) {
        SCOPED_TRACE(endsAtReply);
        ListState::Rules rules;
        rules.showDelay = 1;
        rules.showsProgress = true;
        rules.progressEndsAtReply = endsAtReply;
        open(rules);
        ui.wait(1);
        ASSERT_EQ(screen->ids(), idsOfPages(0, 1));
        pullUp();
        ui.wait(platform::Hud::kFadeDuration);
        // The reply is in; until it shows, the rows a tap looks up are the rows drawn.
        EXPECT_EQ(screen->ids(), idsOfPages(0, 1));
        EXPECT_EQ(screen->drawn, screen->ids());
        EXPECT_EQ(ui.overlayText(), endsAtReply ? "" : "努力加载中...");
        ui.wait(1);
        EXPECT_EQ(screen->ids(), idsOfPages(0, 2));
        EXPECT_EQ(screen->drawn, screen->ids());
        ui.wait(platform::Hud::kFadeDuration);
        EXPECT_EQ(ui.overlayText(), "");
    }
}

TEST_F(ListStateTest, ASegmentShowsOnlyItsOwnRowsAndRepliesFillTheSegmentThatAsked)
{
    ListState::Rules rules;
    rules.segments = 2;
    open(rules);
    screen->list->showSegment(1);
    screen->list->loadFirstPage(1);
    ASSERT_TRUE(waitForRequests());
    ASSERT_EQ(screen->drawn, idsOfPages(1, 1));
    // Back to segment 0, whose reload is refused: its own rows show, not segment 1's.
    answer(0, 1, Answer::Refused);
    screen->list->showSegment(0);
    EXPECT_EQ(screen->drawn, idsOfPages(0, 1));
    screen->list->loadFirstPage(0);
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(screen->drawn, idsOfPages(0, 1));
    EXPECT_EQ(screen->list->recordAt(0)->id, 1);
    // A slow page of segment 1 arriving while segment 0 shows fills segment 1 only.
    server.delay("/list/1/2", 0.2);
    screen->list->showSegment(1);
    screen->list->pullUp();
    screen->list->showSegment(0);
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(screen->drawn, idsOfPages(0, 1));
    EXPECT_EQ(screen->list->rows(1).size(), 6u);
}

TEST_F(ListStateTest, TheListsOneOverlayGoesWithTheFirstReplyOrWithTheLastRequest)
{
    ListState::Rules rules;
    rules.segments = 2;
    rules.showsProgress = true;
    open(rules);
    ui.wait(platform::Hud::kFadeDuration);
    auto segmentOne = hold("/list/1/1");
    screen->list->loadFirstPage(0);
    screen->list->loadFirstPage(1);
    ASSERT_TRUE(platform::testing::waitFor([&] { return !screen->list->loading(0); }));
    ui.wait(platform::Hud::kFadeDuration);
    // Segment 0's reply hid the overlay, though segment 1's request still runs.
    ASSERT_TRUE(screen->list->loading(1));
    EXPECT_EQ(ui.overlayText(), "");
    segmentOne->open();
    ASSERT_TRUE(waitForRequests());

    // A request ended unanswered takes the overlay with it when no other runs.
    auto again = hold("/list/1/1");
    screen->list->loadFirstPage(1);
    ASSERT_TRUE(platform::testing::waitFor([&] { return again->reached(); }));
    EXPECT_EQ(ui.overlayText(), "努力加载中...");
    screen->list->reset(1);
    ui.wait(platform::Hud::kFadeDuration);
    EXPECT_EQ(ui.overlayText(), "");
    again->open();
}

TEST_F(ListStateTest, AHeaderThatWaitsAsksForNothingAndEndsWithTheFirstReplyOrFailure)
{
    for (Answer first : {Answer::Rows, Answer::Dropped}) {
        SCOPED_TRACE(static_cast<int>(first));
        ListState::Rules rules;
        rules.segments = 2;
        screen = std::make_shared<RowsOnScreen>(url("/list/"));
        screen->list = PagedList<ListRow>::create(screen, rules);
        table = std::make_shared<platform::ScrollView>(platform::Rect{0, 0, 320, 480});
        const auto before = asked().size();
        screen->list->install(*table, ListState::HeaderStart::WaitForFirstRequest);
        ASSERT_TRUE(waitForRequests());
        EXPECT_TRUE(screen->list->header()->isRefreshing());
        EXPECT_EQ(asked().size(), before);
        answer(1, 1, first);
        screen->list->showSegment(1);
        screen->list->loadFirstPage(1);
        ASSERT_TRUE(waitForRequests());
        EXPECT_FALSE(screen->list->header()->isRefreshing());
    }
}

TEST_F(ListStateTest, SegmentsShownTogetherArePulledTogetherAndTheirIndicatorWaitsForTheLast)
{
    ListState::Rules rules;
    rules.segments = 2;
    rules.pullsEverySegment = true;
    open(rules);
    EXPECT_EQ(screen->list->rows(0).size(), 3u);
    EXPECT_EQ(screen->list->rows(1).size(), 3u);
    EXPECT_FALSE(screen->list->header()->isRefreshing());

    // Segment 1's page comes last: the footer waits for it, and its rows reload the table too.
    auto segmentOne = hold("/list/1/2");
    screen->list->footer()->beginRefreshing();
    ASSERT_TRUE(platform::testing::waitFor([&] { return !screen->list->loading(0); }));
    EXPECT_TRUE(screen->list->footer()->isRefreshing());
    const int reloads = screen->reloads;
    segmentOne->open();
    ASSERT_TRUE(waitForRequests());
    EXPECT_GT(screen->reloads, reloads);
    EXPECT_EQ(screen->list->rows(0).size(), 6u);
    EXPECT_EQ(screen->list->rows(1).size(), 6u);
    EXPECT_FALSE(screen->list->footer()->isRefreshing());

    // A pull-down reloads both from their first page.
    screen->list->header()->beginRefreshing();
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(screen->list->rows(0).size(), 3u);
    EXPECT_EQ(screen->list->rows(1).size(), 3u);
    EXPECT_FALSE(screen->list->header()->isRefreshing());
}

TEST_F(ListStateTest, APullThatCanMakeNoRequestEndsItsIndicatorAndCountsNothing)
{
    open({});
    screen->unbuildable = true;
    screen->list->footer()->beginRefreshing();
    EXPECT_FALSE(screen->list->footer()->isRefreshing());
    screen->list->header()->beginRefreshing();
    EXPECT_FALSE(screen->list->header()->isRefreshing());
    EXPECT_EQ(screen->list->pageNumber(), 1);
    EXPECT_EQ(screen->ids(), idsOfPages(0, 1));
}

TEST_F(ListStateTest, ATableKeepsTheHeightsOfTheRowsItsListNamesSoAPageCostsItsOwnRows)
{
    // The rows' table names no records: the list installed on it does.
    for (bool together : {false, true}) {
        SCOPED_TRACE(together ? "segments shown together" : "one segment shown");
        ListState::Rules rules;
        rules.segments = 2;
        rules.pullsEverySegment = together;
        auto rows = std::make_shared<RowsOfTable>();
        rows->sections = together ? 2 : 1;
        openOnTable(rules, rows);
        const int pulled = together ? 2 : 1;
        auto checkHeights = [&] { expectHeightsOfRecordsShown(*rows); };
        EXPECT_EQ(rows->measured, 3 * pulled);
        // However long the list grows, a page measures its own three rows.
        for (int page = 2; page <= 6; ++page) {
            rows->measured = 0;
            pullUp();
            EXPECT_EQ(screen->list->rows(0).size(), static_cast<std::size_t>(3 * page));
            EXPECT_EQ(rows->measured, 3 * pulled);
            EXPECT_EQ(screen->tableView->rowsMeasuredAtLastLoad(), 3u);
            checkHeights();
        }
        // A pull-down brings page 1 in new records: they are measured, and the rows of the old pages go.
        rows->measured = 0;
        screen->list->header()->beginRefreshing();
        ASSERT_TRUE(waitForRequests());
        EXPECT_EQ(rows->measured, 3 * pulled);
        checkHeights();
        if (!together) {
            // The other segment's rows are other records.
            screen->list->showSegment(1);
            screen->list->loadFirstPage(1);
            ASSERT_TRUE(waitForRequests());
            checkHeights();
            rows->measured = 0;
            pullUp();
            EXPECT_EQ(rows->measured, 3);
            checkHeights();
        }
        screen->tableView->removeFromSuperview();
    }
}

TEST_F(ListStateTest, ASwitchBackAndForthShowsEachSegmentsRowsAtTheirOwnHeights)
{
    // Both segments bring the same ids, each in records of its own that stand
    // at other heights (as the favourites' shops and goods do).
    serveSameIdsInEverySegment();
    ListState::Rules rules;
    rules.segments = 2;
    auto rows = std::make_shared<RowsOfTable>();
    openOnTable(rules, rows);
    pullUp();
    screen->list->showSegment(1);
    screen->list->loadFirstPage(1);
    ASSERT_TRUE(waitForRequests());
    expectHeightsOfRecordsShown(*rows);
    for (int shown : {0, 1, 0}) {
        SCOPED_TRACE("segment " + std::to_string(shown) + " shown again");
        screen->list->showSegment(shown);
        EXPECT_EQ(screen->ids(), idsOfPages(0, shown == 0 ? 2 : 1)) << "the ids of either segment";
        expectHeightsOfRecordsShown(*rows);
    }
}

TEST_F(ListStateTest, AReplyOverTheSizeLimitFailsItsPageAndTheRowsShownStay)
{
    // The reply's length told up front, or learnt as it streams.
    for (bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "length declared" : "length undeclared");
        open({});
        pullUp();
        ASSERT_EQ(screen->ids(), idsOfPages(0, 2));
        server.flood("/list/0/3", platform::FormRequest::kDefaultMaxResponseBytes + 1024, declared);
        pullUp();
        EXPECT_EQ(screen->failures, 1);
        EXPECT_EQ(screen->ids(), idsOfPages(0, 2));
        EXPECT_EQ(screen->list->pageNumber(), 2);
        EXPECT_FALSE(screen->list->footer()->isRefreshing());
        // The next pull-up asks for the same page again.
        server.clearFaults();
        pullUp();
        EXPECT_EQ(asked().back(), 3);
        EXPECT_EQ(screen->ids(), idsOfPages(0, 3));
    }
}

} // namespace
