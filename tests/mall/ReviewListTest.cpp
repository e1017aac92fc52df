/*
 * Tests the review list screen and its row cell. The fixture's GET handler serves 25 generated
 * reviews, 20 to a page, chosen by the Page query value. That gives page 1 twenty rows, page 2
 * five and page 3 none. open sets the object id and type, pushes the list and waits for its first
 * request. The cell test builds a model from one JSON entry and sets it on a cell loaded from
 * layout, reusing that cell as a table would.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "mall/DuzedudaZozaCommentListTCell.h"
#include "mall/DuzedudaZozaCommentListTModel.h"
#include "mall/DuzedudaZozaCommentListViewController.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppHarness.h"
#include "tests/server/ServerArrivals.h"

using platform::testing::waitForRequests;

namespace {

// The list endpoint; the handler in SetUp answers every GET to it.
constexpr const char* kPath = "/api/Merchant/QueryComments";

// A review as the server lists it.
nlohmann::json review(int n, int stars = 3, const std::string& image = "")
{
    return {{"Image", image},          {"UserName", "读者" + std::to_string(n)}, {"UserIdx", n},
            {"Value", stars},          {"Expense", 12.5},                       {"PostDate", "2016-03-08T14:05:33"},
            {"Detail", "第" + std::to_string(n) + "条"}};
}

// Model and cell are built separately, so the cell only sees the record through setModel, just as
// it does on reuse.
std::shared_ptr<DuzedudaZozaCommentListTCell> cellFor(const nlohmann::json& entry)
{
    auto record = std::make_shared<DuzedudaZozaCommentListTModel>();
    record->initWithDictionary(entry);
    auto cell = DuzedudaZozaCommentListTCell::loadFromLayout();
    cell->setModel(record);
    return cell;
}

// Counts star views whose image is the highlighted one, adding 0 or 1 for each view.
int litStars(const DuzedudaZozaCommentListTCell& cell)
{
    int lit = 0;
    for (const auto& star : cell.gradeImageView)
        lit += star->image()->name() == "star_highlighted";
    return lit;
}

// The review list of one object on the app's stack; the server has 25 reviews.
class ReviewListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        app.server().handle("GET", kPath, [](const devserver::RecordedRequest& request) {
            // A request without Page counts as page 1; a Page value that is not a number makes
            // std::stoi throw inside the handler.
            const int page = std::stoi(request.queryValue("Page").value_or("1"));
            nlohmann::json list = nlohmann::json::array();
            // The bounds pick the reviews on this page: page 1 gives n 1 to 20, page 2 gives 21 to
            // 25, and page 3 starts at 41, above 25, so its list is empty.
            for (int n = (page - 1) * 20 + 1; n <= 25 && n <= page * 20; ++n)
                list.push_back(review(n));
            devserver::Reply reply;
            // The rows sit under Data.Data, and Code 0 marks the reply as good.
            reply.body = nlohmann::json{{"Code", 0}, {"Data", {{"Data", list}}}}.dump();
            return reply;
        });
    }

    std::shared_ptr<DuzedudaZozaCommentListViewController> open(const std::string& id, const std::string& type)
    {
        auto list = DuzedudaZozaCommentListViewController::loadFromLayout();
        list->saleId = id;
        list->type = type;
        app.ui().topScreen()->navigationController()->pushViewController(list, false);
        // EXPECT rather than ASSERT is used because gtest's ASSERT macros can only appear in
        // functions returning void.
        EXPECT_TRUE(waitForRequests());
        app.ui().wait(0.5);
        return list;
    }

    AppHarness app;
};

} // namespace

TEST_F(ReviewListTest, OpeningListsTheFirstPageOfTheObjectsReviews)
{
    // The id carries "&Type=1" so the test can see it sent percent-encoded as a single Id value,
    // separate from the real Type.
    auto list = open("10&Type=1", "2");
    auto requests = app.server().requestsTo(kPath);
    ASSERT_EQ(requests.size(), 1u);
    // The id reaches the server as one value, whatever it holds.
    EXPECT_EQ(requests[0].query, "Id=10%26Type%3D1&Type=2&Page=1&PageSize=20");
    EXPECT_EQ(list->commentContents().size(), 20u);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 20);
    EXPECT_TRUE(app.ui().shows("读者1"));
    // The row date drops the seconds and the T of the server's timestamp, and the spend of 12.5 is
    // shown as written.
    EXPECT_TRUE(app.ui().shows("2016-03-08 14:05"));
    EXPECT_TRUE(app.ui().shows("人均：¥12.5"));
}

TEST_F(ReviewListTest, PullingUpAddsPagesUntilTheLastAndKeepsThePlaceAfterIt)
{
    auto list = open("1001", "2");
    ASSERT_TRUE(app.ui().pullUp());
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(0.5);
    EXPECT_EQ(list->commentContents().size(), 25u);
    EXPECT_EQ(list->currentPage(), 2);
    // asked is read after page 2 arrived, so asked + 1 below means exactly one more request was
    // made by the second pull.
    const std::size_t asked = app.server().requestCount(kPath);
    ASSERT_TRUE(app.ui().pullUp());
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(0.5);
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kPath, asked + 1));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(list->commentContents().size(), 25u);
    EXPECT_EQ(list->currentPage(), 2);
    // The empty page 3 was asked for but left both the list and currentPage unchanged.
    EXPECT_EQ(app.server().requestsTo(kPath).back().queryValue("Page"), "3");

    // A pull-down starts again from page 1.
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(0.5);
    EXPECT_EQ(list->commentContents().size(), 20u);
}

TEST_F(ReviewListTest, AFailedPageShowsTheFailureAlert)
{
    // Stopping the server before open makes the very first page request fail.
    app.stopServer();
    open("1001", "2");
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "请求超时, 请检查网络连接");
}

TEST(ReviewListCellTest, ARowShowsItsStarsAvatarAndDateWhateverItShowedBefore)
{
    struct Case {
        nlohmann::json stars;
        int lit;
    };
    // The text "3" counts like the number, negatives show none, 9 is capped at five stars, and
    // null shows none.
    const Case cases[] = {{3, 3}, {"3", 3}, {0, 0}, {-2, 0}, {9, 5}, {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars.dump());
        // The cell showed five stars and an avatar before it was reused.
        auto cell = cellFor(review(1, 5, "http://127.0.0.1:9/a.png"));
        auto entry = review(2);
        entry["Value"] = c.stars;
        auto record = std::make_shared<DuzedudaZozaCommentListTModel>();
        record->initWithDictionary(entry);
        cell->setModel(record);
        EXPECT_EQ(litStars(*cell), c.lit);
        // The new entry has an empty Image, so the avatar falls back to the image named "avatar".
        EXPECT_EQ(cell->avatarImageView->image()->name(), "avatar");
    }

    // dateText turns the T into a space and cuts the seconds; a value with no time part passes
    // through unchanged.
    EXPECT_EQ(DuzedudaZozaCommentListTCell::dateText("2016-03-08T14:05:33"), "2016-03-08 14:05");
    EXPECT_EQ(DuzedudaZozaCommentListTCell::dateText("2016-03-08"), "2016-03-08");

    // A long review makes its row taller.
    auto shortRow = cellFor(review(1));
    auto longEntry = review(1);
    longEntry["Detail"] = std::string(400, 'x');
    auto longRow = cellFor(longEntry);
    // 400 characters of detail must add more than 40 points to the height the cell asks for.
    EXPECT_GT(longRow->fittingHeight(), shortRow->fittingHeight() + 40);
}

TEST_F(ReviewListTest, TheTableFillsTheScreenUnderTheBarDownToItsFoot)
{
    auto list = open("1001", "2");
    const auto& table = list->tableView;
    const platform::Rect screen = list->view()->convertRectTo(list->view()->bounds(), nullptr);
    const platform::Rect shown = table->convertRectTo(table->bounds(), nullptr);
    // Both rects are converted to window coordinates, so the table must start and end exactly
    // where the list's view does.
    EXPECT_EQ(shown.y, screen.y);
    EXPECT_EQ(shown.maxY(), screen.maxY()) << "the table ends above the screen's foot";
    EXPECT_EQ(table->contentInset().top, 64) << "the rows start under the bar";

    // Read to the end, the last row rests on the screen's foot (under the
    // list's footer of 0.1), not above a white band. Every review is shown
    // first: a drag to the end of the first page would ask for the next, whose
    // rows, coming in after the list has settled, lie below the screen.
    ASSERT_TRUE(app.ui().pullUp());
    app.ui().wait(0.5);
    // Polling for all 25 reviews keeps the scroll below from reaching the end of a shorter list
    // and starting another page load.
    ASSERT_TRUE(platform::testing::waitFor([&] { return list->commentContents().size() == 25u; }));
    ASSERT_TRUE(app.ui().scroll(5000));
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(2);
    // The row index comes from the row count, so with 25 rows it is row 24.
    auto last = table->cellForRowAtIndexPath({0, table->numberOfRowsInSection(0) - 1});
    ASSERT_TRUE(last);
    // Half a point of tolerance absorbs rounding in the converted frames.
    EXPECT_NEAR(last->convertRectTo(last->bounds(), nullptr).maxY(), screen.maxY(), 0.5);
}
