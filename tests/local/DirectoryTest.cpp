/*
 * Exercises the classified directory in three parts. The first is the FoundListBO and
 * FoundClassifyBO parsers, which read a nested "Data" list. The second is a category screen that
 * pages through the QueryPage endpoint. The third is an entry page whose rows show the address,
 * phones and description, and lead to a map, a dial prompt or a number picker. The fixture
 * launches the app, clears recorded client events, and pushes screens onto the first tab's
 * navigation stack. settle waits twice because advancing the UI clock can start more requests.
 * Paging is judged from the recorded requests' Page values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "local/FoundClassifyBO.h"
#include "local/FoundClassifyViewController.h"
#include "local/FoundDetaViewController.h"
#include "local/FoundDetailCell.h"
#include "local/FoundListBO.h"
#include "local/MapViewController.h"
#include "platform/clients/ClientEvents.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

using nlohmann::json;
using platform::testing::waitForRequests;

namespace {

// Replies and recorded requests are matched by this path.
constexpr const char* kPagePath = "/api/ClassifiedAds/QueryPage/";

// Coordinates are strings, and the phone defaults to a single number; tests replace either to
// reach other cases.
json entry(int id, const std::string& phone = "0574-1")
{
    return {{"Idx", id},          {"Title", "商户" + std::to_string(id)}, {"Detail", "介绍"},
            {"Image", ""},        {"Address", "中山路" + std::to_string(id) + "号"},
            {"GPS_X", "121.5"},   {"GPS_Y", "29.8"},                       {"phone", phone}};
}

json entries(int first, int count)
{
    json list = json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(entry(first + i));
    // Rows sit two levels deep, at Data.Data, and the parsers are given the outer Data object.
    return {{"Code", 0}, {"Message", ""}, {"Data", {{"Data", list}}}};
}

} // namespace

TEST(DirectoryRecordsTest, ReadEntriesAndCategoriesFromTheInnerList)
{
    auto read = FoundListBO::getFoundListData(entries(7, 2)["Data"]);
    ASSERT_EQ(read.size(), 2u);
    // The numeric Idx 7 is read as the string "7".
    EXPECT_EQ(read[0]->ListCIdx, "7");
    EXPECT_EQ(read[0]->ListCTitle, "商户7");
    EXPECT_EQ(read[0]->ListCAddress, "中山路7号");
    EXPECT_EQ(read[0]->ListCGPS_X, "121.5");
    EXPECT_EQ(read[0]->ListCGPS_Y, "29.8");
    EXPECT_EQ(read[0]->ListCphone, "0574-1");
    auto categories = FoundClassifyBO::getFoundClassifyData({{"Data", {{{"Idx", "a7"}, {"Name", "家政"}, {"Image", "i"}}}}});
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0]->ClassifyIdx, "a7");
    EXPECT_EQ(categories[0]->ClassifyName, "家政");
    // No field here sets ClassifyIsUrl, and it reads false.
    EXPECT_FALSE(categories[0]->ClassifyIsUrl);
    // Input that is not an object, has no Data array, or holds only non-objects yields an empty
    // list, not an error.
    for (const json& bad : {json(nullptr), json("x"), json::array(), json{{"Data", json::object()}}, json{{"Data", {1, "x"}}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_TRUE(FoundListBO::getFoundListData(bad).empty());
        EXPECT_TRUE(FoundClassifyBO::getFoundClassifyData(bad).empty());
    }
}

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        // Clearing the events means the analytics count starts at zero once launch is over.
        platform::ClientEvents::shared().clear();
    }

    std::shared_ptr<platform::NavigationController> stack()
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        // This always uses tab 0, not the selected tab.
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(0));
    }

    // The category "a 7&b" opened as the discover tab opens one.
    std::shared_ptr<FoundClassifyViewController> openCategory()
    {
        auto category = std::make_shared<FoundClassifyVO>();
        // The space and the ampersand check that the id is escaped as a single query value.
        category->ClassifyIdx = "a 7&b";
        category->ClassifyName = "家政服务";
        auto screen = std::make_shared<FoundClassifyViewController>();
        screen->foundClassifyVO = category;
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }

    std::vector<std::string> pagesAsked()
    {
        std::vector<std::string> pages;
        for (const auto& request : app.server().requestsTo(kPagePath))
            pages.push_back(request.queryValue("Page").value_or("?"));
        return pages;
    }

    // The replies come and the overlay and any toast go, so the list can be touched again.
    void settle()
    {
        EXPECT_TRUE(waitForRequests(30));
        app.ui().wait(1.5);
        // The requests that moving the clock started are answered too.
        EXPECT_TRUE(waitForRequests(30));
    }

    void pullUp()
    {
        ASSERT_TRUE(app.ui().pullUp());
        ASSERT_TRUE(waitForRequests(30));
    }

    std::shared_ptr<FoundDetaViewController> openEntry(const json& fields)
    {
        // The record is built by the parser, as the list would build it; at(0) throws if the
        // fields do not parse.
        auto record = FoundListBO::getFoundListData({{"Data", {fields}}}).at(0);
        auto page = std::make_shared<FoundDetaViewController>();
        page->setFoundListVO(record);
        stack()->pushViewController(page, false);
        // Asking for the view loads the page, so its table and rows exist before a row is
        // selected.
        page->view();
        return page;
    }

    AppHarness app;
};

TEST_F(DirectoryTest, PagesAreAddedByPullUpsAndReplacedByAPullDown)
{
    app.server().setReply(kPagePath, 200, entries(1, 15).dump());
    auto list = openCategory();
    auto asked = app.server().requestsTo(kPagePath);
    ASSERT_EQ(asked.size(), 1u);
    // Whole and in order; the category id reaches the server as it came, escaped as one value.
    EXPECT_EQ(asked[0].query, "NewspaperCodeIdx=1&CityID=0&ClassifyId=a%207%26b&PageSize=15&Page=1");
    // Decoding the query gives back the id exactly as it was set.
    EXPECT_EQ(asked[0].queryValue("ClassifyId"), "a 7&b");
    EXPECT_EQ(list->foundListArray().size(), 15u);
    EXPECT_TRUE(app.ui().shows("商户1"));
    EXPECT_TRUE(app.ui().shows("中山路1号"));

    app.server().setReply(kPagePath, 200, entries(16, 15).dump());
    pullUp();
    settle();
    EXPECT_EQ(list->foundListArray().size(), 30u);
    // The second page is appended, so index 15 holds id 16.
    EXPECT_EQ(list->foundListArray()[15]->ListCIdx, "16");

    // An empty page leaves the page number raised: the next pull-up asks for the one after it.
    app.server().setReply(kPagePath, 200, entries(0, 0).dump());
    // This drains the requests started by the last settle before the empty reply is asked for.
    settle();
    pullUp();
    settle();
    pullUp();
    // The empty reply answered page 3, and the next pull-up still asks for 4.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "4"}));

    app.server().setReply(kPagePath, 200, entries(100, 2).dump());
    ASSERT_TRUE(app.ui().pullDown());
    // A pull-down asks for page 1 again and replaces the 30 rows with the two new ones.
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_EQ(list->foundListArray().size(), 2u);
    EXPECT_EQ(list->paging()->pageNumber(), 1);
}

TEST_F(DirectoryTest, AFailedOrRefusedPageIsAskedForAgainAndTheListStays)
{
    app.server().setReply(kPagePath, 200, entries(1, 15).dump());
    auto list = openCategory();

    app.server().closeConnection(kPagePath);
    pullUp();
    // A dropped connection shows a toast, and the page number stays at 1.
    EXPECT_EQ(app.ui().toastText(), "操作失败");
    EXPECT_EQ(list->paging()->pageNumber(), 1);
    app.server().clearFaults();
    settle();

    for (const char* refusal : {R"({"Code":10001,"Message":"x","Data":{"Data":[{"Idx":99}]}})",
                                R"({"Code":"OK","Data":{"Data":[{"Idx":99}]}})", "<html>busy</html>"}) {
        SCOPED_TRACE(refusal);
        app.server().setReply(kPagePath, 200, refusal);
        pullUp();
        settle();
        EXPECT_EQ(list->paging()->pageNumber(), 1);
        EXPECT_EQ(list->foundListArray().size(), 15u);
    }
    // The failure and the three refusals each asked for page 2 again, because the number never
    // moved.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2", "2", "2"}));

    app.server().setReply(kPagePath, 200, "<html>busy</html>");
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(list->foundListArray().size(), 15u) << "an unreadable first page does not empty the list";
}

TEST_F(DirectoryTest, ATappedEntryOpensItsPageWithItsRowsAndReading)
{
    app.server().setReply(kPagePath, 200, entries(5, 1).dump());
    auto list = openCategory();
    ASSERT_TRUE(app.ui().tap("商户5"));
    app.ui().wait(platform::Transition::kDuration);
    auto page = std::dynamic_pointer_cast<FoundDetaViewController>(stack()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->foundListVO()->ListCIdx, "5");

    std::vector<platform::ClientEvent> readings;
    // Only analytics calls named "event" are counted; opening the entry must log exactly one.
    for (const auto& event : platform::ClientEvents::shared().of("analytics"))
        if (event.call == "event")
            readings.push_back(event);
    ASSERT_EQ(readings.size(), 1u);
    const auto& reading = readings.front();
    EXPECT_EQ(reading.args["name"], "ClassifiedAdsRead");
    EXPECT_EQ(reading.args["attributes"], (json{{"ClassifiedAdsRead", "5"}}));
    // The read event names the entry by its Idx and asks to be sent at once.
    EXPECT_EQ(reading.args["sendNow"], true);

    for (const char* text : {"服务详情", "商户5", "中山路5号", "0574-1", "介绍"})
        EXPECT_TRUE(app.ui().shows(text)) << text;
    auto& table = *page->foundDetaTableView();
    // The header is 190 points high, and the address and phone rows are 50 each.
    EXPECT_EQ(table.tableHeaderView()->frame().height, 190);
    EXPECT_EQ(page->heightForRowAtIndexPath(table, platform::IndexPath::forRow(0, 0)), 50);
    EXPECT_EQ(page->heightForRowAtIndexPath(table, platform::IndexPath::forRow(1, 0)), 50);
    EXPECT_EQ(page->heightForRowAtIndexPath(table, platform::IndexPath::forRow(2, 0)), 18 + 50) << "one line of 15 points";
    for (int row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<FoundDetailCell>(
            page->cellForRowAtIndexPath(table, platform::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell);
        // Each row builds only its own label: address in row 0, phone in row 1, description in row
        // 2.
        EXPECT_EQ(cell->addLabel != nullptr, row == 0) << row;
        EXPECT_EQ(cell->phoneLabel != nullptr, row == 1) << row;
        EXPECT_EQ(cell->desLabel != nullptr, row == 2) << row;
    }
}

TEST_F(DirectoryTest, TheTelephoneRowOffersOnlyDialableNumbers)
{
    auto& phone = platform::Application::shared();
    // Row 1 is the phone row, selected directly rather than by a tap.
    auto tapPhone = [&](FoundDetaViewController& page) {
        page.didSelectRowAtIndexPath(*page.foundDetaTableView(), platform::IndexPath::forRow(1, 0));
    };

    auto page = openEntry(entry(1, " 0574 8765 4321 "));
    tapPhone(*page);
    ASSERT_TRUE(app.ui().alert()) << "one number asks at once";
    EXPECT_EQ(app.ui().alert()->message(), "是否呼叫?");
    ASSERT_TRUE(app.ui().answerAlert("是"));
    EXPECT_EQ(phone.openedURLs().back(), "tel://057487654321");

    page = openEntry(entry(2, "0574-1, 138 0013 8000,,x"));
    tapPhone(*page);
    ASSERT_TRUE(app.ui().sheet());
    EXPECT_EQ(app.ui().sheet()->title(), "拨打电话:");
    // The text is split on commas and spaces removed, and empty or digit-free parts are dropped.
    // Two numbers remain, so a picker sheet is shown instead of the prompt.
    EXPECT_EQ(page->telArr, (std::vector<std::string>{"0574-1", "13800138000"}));
    ASSERT_TRUE(app.ui().answerSheet("13800138000"));
    const auto opened = phone.openedURLs().size();
    ASSERT_TRUE(app.ui().answerAlert("否"));
    // Choosing a number still asks for confirmation, and 否 opens no URL.
    EXPECT_EQ(phone.openedURLs().size(), opened) << "否 dials nothing";

    // Blank text or text without digits leaves nothing to dial, so neither a prompt nor a sheet
    // appears.
    for (const char* none : {"   ", "", "转分机"}) {
        SCOPED_TRACE(none);
        page = openEntry(entry(3, none));
        tapPhone(*page);
        EXPECT_FALSE(app.ui().alert());
        EXPECT_FALSE(app.ui().sheet());
    }
}

TEST_F(DirectoryTest, TheAddressRowShowsThePlaceOnTheMap)
{
    struct Case {
        const char* x;
        const char* y;
        double longitude;
        double latitude;
    };
    const Case cases[] = {
        {"121.5440902", "29.8683290", static_cast<double>(121.5440902f), static_cast<double>(29.8683290f)},
        {"", "东经", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        json fields = entry(4);
        fields["GPS_X"] = c.x;
        fields["GPS_Y"] = c.y;
        auto page = openEntry(fields);
        page->didSelectRowAtIndexPath(*page->foundDetaTableView(), platform::IndexPath::forRow(0, 0));
        app.ui().wait(platform::Transition::kDuration);
        auto map = std::dynamic_pointer_cast<MapViewController>(stack()->topViewController());
        ASSERT_TRUE(map);
        EXPECT_EQ(map->currentCoordinate.longitude, c.longitude) << "read in single precision";
        EXPECT_EQ(map->currentCoordinate.latitude, c.latitude);
        EXPECT_EQ(map->shopTitle, "商户4");
        EXPECT_EQ(map->shopAddr, "中山路4号");
        // Returning to the root clears the map and the entry page before the next case.
        stack()->popToRootViewControllerAnimated(false);
    }
}
