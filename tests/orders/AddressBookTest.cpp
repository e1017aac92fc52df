/*
 * Drives the address list screen and its create and edit form against a recorded development
 * server. It checks what the list shows, which queries and form posts it sends, and how it pages.
 * The fixture's `serveAddresses` installs a handler that cuts a JSON array into pages of twenty by
 * the query's `Page` value. `settle` waits for requests, then for animations, then for requests
 * again. `laterPageQueries` and `pageAskedAfter` count only queries for pages other than 1, so a
 * superseded first-page query that arrives late does not upset the count. Gates hold chosen
 * arrivals so a test can order replies against later questions; tests that never call
 * `serveAddresses` expect two sample addresses, the first of them the default.
 */
#include <array>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "orders/AddNewAdressModel.h"
#include "orders/AddressesListTCell.h"
#include "orders/AddressesListTModel.h"
#include "orders/AddressesListTViewController.h"
#include "orders/MineUpdateAddressTViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/orders/OrderScreenFixture.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/Gate.h"

namespace {

using List = AddressesListTViewController;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

// The one path used both to install the query handler and to count and inspect recorded queries.
constexpr const char* kQueryPath = "/api/User/QueryAddress";

// Builds `count` addresses with IDs from 801 and names `prefix` plus the number, none of them
// default. For example, a count of 3 gives IDs "801" to "803" and names ending 1 to 3. A count of
// 0 gives an empty array.
nlohmann::json numberedAddresses(int count, const std::string& prefix = "收货人")
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"ID", std::to_string(800 + i)}, {"Name", prefix + std::to_string(i)},
                        {"PhoneNum", "13800000000"}, {"ZipCode", "321000"}, {"Address", "地址" + std::to_string(i)},
                        {"IsDefault", 0}});
    return list;
}

// Wraps the items as `Data.Data` inside a `Code` 0 envelope sent with HTTP 200, the shape the list
// reads as a successful page.
devserver::Reply addressPage(const nlohmann::json& items)
{
    return devserver::Reply{200, nlohmann::json({{"Code", 0}, {"Message", ""}, {"Data", {{"Data", items}}}}).dump()};
}

class AddressBookTest : public OrderScreenFixture {
protected:
    // Answers the query with `all`, twenty a page, as the account server pages it.
    void serveAddresses(const nlohmann::json& all)
    {
        // `all` is captured by value, so the handler keeps the array as it was at the call. Each
        // later call installs a handler over the same path.
        app.server().handle("GET", kQueryPath, [all](const devserver::RecordedRequest& request) {
            // A query without `Page` is served as page 1.
            const int page = platform::json::intValue(request.queryValue("Page").value_or("1"));
            nlohmann::json items = nlohmann::json::array();
            // Page p yields indices (p-1)*20 up to p*20-1 that exist. With 45 addresses, page 2
            // gives rows 21 to 40 and page 3 gives 41 to 45. A page past the end, or page 0 (start
            // -20, stopped by `i >= 0`), gives an empty page.
            for (int i = (page - 1) * 20; i >= 0 && i < static_cast<int>(all.size()) && i < page * 20; ++i)
                items.push_back(all[static_cast<std::size_t>(i)]);
            return addressPage(items);
        });
    }

    // The list is returned shared so tests can compare it with `app.ui().topScreen()` after
    // navigation.
    std::shared_ptr<List> openList()
    {
        auto list = std::make_shared<List>();
        show(list);
        return list;
    }

    // Reads the names from the list's models in row order, for as many rows as the table reports.
    // `at` throws if the table reports more rows than there are models.
    std::vector<std::string> shownNames(const List& list)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.tableView->numberOfRowsInSection(0); ++row)
            names.push_back(platform::json::textValue(list.addressModels().at(static_cast<std::size_t>(row))->Name));
        return names;
    }

    // Lets the requests under way be answered, the list's animations end, and
    // what they started be answered too.
    void settle()
    {
        // The first wait lets pending replies land. The 0.5 s lets the list's animations end. The
        // second wait catches queries those replies and animations started.
        ASSERT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(0.5);
        ASSERT_TRUE(platform::testing::waitForRequests());
    }

    // Whether an address query asks for a later page than the first. The list
    // asks for page 1 twice as it first shows (its header's refresh, then its
    // load on showing) and cancels the first, which may still reach the
    // server after newer queries; a pull-up here never asks for page 1.
    static bool asksLaterPage(const devserver::RecordedRequest& request) { return request.queryValue("Page") != "1"; }

    // Counts only the recorded queries that `asksLaterPage` keeps.
    std::size_t laterPageQueries() { return platform::testing::keptRequests(app.server(), kQueryPath, asksLaterPage); }

    // The page the latest pull-up asked for, once the server has received one
    // more query for a later page than the `before` it had.
    std::string pageAskedAfter(std::size_t before)
    {
        // `EXPECT`, not `ASSERT`, so a missing query is recorded and the test still reads the
        // latest page asked.
        EXPECT_TRUE(platform::testing::receivedRequests(app.server(), kQueryPath, asksLaterPage, "a later page than 1",
                                                        before + 1));
        settle();
        const auto asked = platform::testing::latestRequest(app.server(), kQueryPath, asksLaterPage);
        // "(absent)" and "(none)" can never equal a real page number, so a missing `Page` or a
        // missing query fails the comparison visibly.
        return asked ? asked->queryValue("Page").value_or("(absent)") : "(none)";
    }

    // Types into the form's field whose label shows `label`.
    void typeInto(const std::string& label, const std::string& text)
    {
        // Taps the label's sibling at index 1 in the same parent view. The form is taken to put
        // each field's input there.
        auto shown = app.ui().find(label);
        ASSERT_TRUE(shown) << label;
        app.ui().tap(shown->superview()->subviews().at(1));
        app.ui().type(text);
    }

    // The posted form fields in the order received, so comparisons check the order as well as the
    // values.
    static Pairs fieldsOf(const devserver::RecordedRequest& request) { return request.formFields; }
};

} // namespace

// Cell by cell, checks that only truthy forms of `IsDefault` show the default mark, and that every
// query has the same parameters.
TEST_F(AddressBookTest, ShowsEachAddressWithTheDefaultMarkOnlyWhereItReadsOne)
{
    struct Case {
        nlohmann::json isDefault;
        bool marked;
    };
    // Covers the number, bool and string forms of `IsDefault`. The `nullptr` case removes the key
    // altogether, rather than sending a JSON null.
    const Case cases[] = {{1, true}, {true, true}, {"1", true}, {0, false}, {false, false}, {"", false}, {nullptr, false}};
    // One address per case, seven in all, so they fit on the first page of twenty.
    nlohmann::json all = numberedAddresses(static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].isDefault.is_null())
            all[i].erase("IsDefault");
        else
            all[i]["IsDefault"] = cases[i].isDefault;
    }
    serveAddresses(all);
    auto list = openList();
    ASSERT_EQ(list->tableView->numberOfRowsInSection(0), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].isDefault.dump());
        // Each row is scrolled to the middle and laid out so its cell exists before it is fetched.
        list->tableView->scrollToRowAtIndexPath({0, static_cast<int>(i)}, platform::TableViewScrollPosition::Middle, false);
        list->tableView->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<AddressesListTCell>(list->tableView->cellForRowAtIndexPath({0, static_cast<int>(i)}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->contactsNameLabel->text(), "收货人" + std::to_string(i + 1));
        EXPECT_EQ(cell->addressLabel->text(), "地址" + std::to_string(i + 1));
        // The default label is visible exactly when the case expects the mark.
        EXPECT_EQ(!cell->defaultLabel->isHidden(), cases[i].marked);
    }
    // Each query asks for the first page of twenty of every address, with the session token.
    const auto queries = app.server().requestsTo(kQueryPath);
    // The list may send more than one first-page query as it first shows, so this checks that
    // there is at least one and that each matches.
    EXPECT_FALSE(queries.empty());
    for (const auto& asked : queries)
        EXPECT_EQ(asked.queryParams,
                  (Pairs{{"Token", kSampleToken}, {"IsOnlyDefault", "false"}, {"Page", "1"}, {"PageSize", "20"}}));
}

TEST_F(AddressBookTest, NoAddressesLeaveOnlyTheFooterToAddOne)
{
    // An empty page: the table shows no rows, and the footer's add button is all there is to tap.
    serveAddresses(nlohmann::json::array());
    auto list = openList();
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 0);
    app.ui().tap("新增收货地址");
    // Lets the push animation finish before reading the top screen.
    app.ui().wait(0.5);
    auto form = std::dynamic_pointer_cast<MineUpdateAddressTViewController>(app.ui().topScreen());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->option, "create");
    EXPECT_TRUE(app.ui().shows("新增收货地址"));
    EXPECT_TRUE(app.ui().shows("设为默认"));
}

TEST_F(AddressBookTest, PagesOnByPullUpAndStepsBackFromAnEmptyPage)
{
    // Exactly twenty addresses, so page 1 is full and page 2 comes back empty.
    serveAddresses(numberedAddresses(20));
    auto list = openList();
    auto before = laterPageQueries();
    app.ui().pullUp();
    settle();
    // The empty page 2 leaves `currentPage` at 1, which is why the next pull-up asks for page 2
    // again.
    EXPECT_EQ(pageAskedAfter(before), "2");
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 20);
    // The next pull-up asks for the same page again.
    before = laterPageQueries();
    app.ui().pullUp();
    settle();
    EXPECT_EQ(pageAskedAfter(before), "2");

    // With 25 addresses, page 2 holds five rows. A pull-down reloads page 1 and a pull-up then
    // adds those five: 20 + 5 = 25, with `currentPage` 2.
    serveAddresses(numberedAddresses(25));
    app.ui().pullDown();
    settle();
    app.ui().pullUp();
    settle();
    EXPECT_EQ(list->currentPage(), 2);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 25);

    // Back from the edit form the list starts again from page 1, without duplicates.
    app.server().handle("POST", "/api/User/Address/update", [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, R"({"Code":0,"Message":"修改成功"})"};
    });
    // Scrolls back to the top so the first row's edit button is on screen.
    app.ui().scroll(-3000);
    app.ui().wait(1);
    ASSERT_TRUE(app.ui().tap(app.ui().findAll("edit").front()));
    app.ui().wait(0.5);
    app.ui().tap("保存");
    settle();
    // Only twenty rows, from the first name to the twentieth, shows the reload replaced the 25
    // rows rather than adding to them.
    ASSERT_EQ(app.ui().topScreen(), list);
    EXPECT_EQ(list->currentPage(), 1);
    auto names = shownNames(*list);
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "收货人1");
    EXPECT_EQ(names.back(), "收货人20");
}

TEST_F(AddressBookTest, APullUpIsFoundByItsPageWhenASupersededFirstPageArrivesAfterIt)
{
    serveAddresses(numberedAddresses(25));
    auto list = openList();
    // A pull-down's query is on the wire, held at the server's door, when the
    // list's load on showing supersedes it, as the load supersedes the
    // header's query on the first display; it comes in after the pull-up's.
    auto late = std::make_shared<Gate>();
    // Holds only the first page-1 query to arrive. `exchange(false)` returns true once, so later
    // page-1 queries pass freely. The gate records that the query was reached.
    app.server().holdArrivals(kQueryPath, [late, first = std::make_shared<std::atomic<bool>>(true)](
                                              const devserver::RecordedRequest& request) {
        if (request.queryValue("Page") == "1" && first->exchange(false))
            late->pass();
    });
    app.ui().pullDown();
    // Waits until the pull-down's query sits at the gate.
    ASSERT_TRUE(platform::testing::waitFor([&] { return late->reached(); }));
    // Pushing and popping an empty screen makes the list load again on showing, which supersedes
    // the held query.
    stack()->pushViewController(std::make_shared<platform::ViewController>(), false);
    stack()->popViewControllerAnimated(false);
    settle();
    const auto before = laterPageQueries();
    app.ui().pullUp();
    settle();
    // Counts the queries before the gate opens, so the next arrival must be the released page-1
    // query.
    const auto received = app.server().requestCount(kQueryPath);
    late->open();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kQueryPath, received + 1));
    ASSERT_EQ(app.server().requestsTo(kQueryPath).back().queryValue("Page"), "1");

    // `asksLaterPage` ignores the late page-1 query. The 25 rows show its reply did not replace
    // the paged list.
    EXPECT_EQ(pageAskedAfter(before), "2");
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 25);
}

TEST_F(AddressBookTest, AReplyToAnEarlierQuestionNeverReplacesTheLaterOne)
{
    // The questions of the first display carry the old session's token; their
    // answers are held until the list shows the answer to the question the
    // list asks on its return after a new login.
    auto held = std::make_shared<Gate>();
    // Queries with the old token pass the gate and are answered with two old-named addresses. All
    // others get three new-named ones.
    app.server().handle("GET", kQueryPath, [held](const devserver::RecordedRequest& request) {
        if (request.queryValue("Token") == "T-OLD") {
            held->pass();
            return addressPage(numberedAddresses(2, "旧"));
        }
        return addressPage(numberedAddresses(3, "新"));
    });
    // The token is set before the list is made, so its first queries carry the old one.
    CommonInstance::instance().userBean.loginToken = "T-OLD";
    auto list = std::make_shared<List>();
    stack()->pushViewController(list, false);
    ASSERT_TRUE(platform::testing::waitFor([&] { return held->reached(); }));

    CommonInstance::instance().userBean.loginToken = "T-NEW";
    // With the new token in place, pushing and popping a screen makes the list query again.
    stack()->pushViewController(std::make_shared<platform::ViewController>(), false);
    stack()->popViewControllerAnimated(false);
    const std::vector<std::string> fresh{"新1", "新2", "新3"};
    // The new answer shows first. Only then are the old replies released, and the names must stay
    // the same.
    ASSERT_TRUE(platform::testing::waitFor([&] { return shownNames(*list) == fresh; }));
    held->open();
    settle();
    EXPECT_EQ(shownNames(*list), fresh);

    // A later page asked for before a pull-down does not join the new list:
    // the page is held at the server until the pull-down's list shows.
    auto laterPage = std::make_shared<Gate>();
    // Page-2 queries are held at the gate and answered with one row. Every other query gets one
    // refreshed row.
    app.server().handle("GET", kQueryPath, [laterPage](const devserver::RecordedRequest& request) {
        if (request.queryValue("Page") == "2") {
            laterPage->pass();
            return addressPage(numberedAddresses(1, "第二页"));
        }
        return addressPage(numberedAddresses(1, "刷新"));
    });
    app.ui().pullUp();
    ASSERT_TRUE(platform::testing::waitFor([&] { return laterPage->reached(); }));
    app.ui().pullDown();
    const std::vector<std::string> refreshed{"刷新1"};
    ASSERT_TRUE(platform::testing::waitFor([&] { return shownNames(*list) == refreshed; }));
    laterPage->open();
    settle();
    const auto asked = app.server().requestsTo(kQueryPath);
    // Exactly one page-2 query: the held one is not asked again, and its late reply does not join
    // the refreshed list.
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const auto& r) { return r.queryValue("Page") == "2"; }), 1);
    EXPECT_EQ(shownNames(*list), refreshed);
}

TEST_F(AddressBookTest, ASwipeDeletesTheRowAtOnceAndSendsTheAddressBackAsItCame)
{
    struct Case {
        const char* name;
        std::function<void(devserver::DevServer&)> serve;
        std::string alert; // empty: none
        bool keptOnServer;
    };
    // Three answers to the deletion: accepted, refused by code, and a cut connection.
    // `keptOnServer` says whether the next reload still shows the row. The accepted case adds no
    // handler and uses the delete handler already in place.
    const Case cases[] = {
        {"accepted", [](devserver::DevServer&) {}, "", false},
        {"refused",
         [](devserver::DevServer& server) {
             server.handle("POST", "/api/User/Address/delete", [](const devserver::RecordedRequest&) {
                 return devserver::Reply{200, R"({"Code":"10002","Message":"默认地址不能删除"})"};
             });
         },
         "默认地址不能删除", true},
        {"failed", [](devserver::DevServer& server) { server.closeConnection("/api/User/Address/delete"); },
         "请求超时, 请检查网络连接", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(app.server());
        // Clears the recorded requests so `requestsTo` sees only this case's deletion.
        app.server().clearRequests();
        auto list = openList();
        // The first row is the default sample address that gets deleted.
        ASSERT_EQ(shownNames(*list), (std::vector<std::string>{"林小川", "林大川"}));
        ASSERT_TRUE(app.ui().swipeLeft("林小川"));
        ASSERT_TRUE(app.ui().tap("删除"));
        // Gone before the server has answered.
        EXPECT_EQ(shownNames(*list), std::vector<std::string>{"林大川"});
        // The row is already gone while the loading overlay shows, before any reply.
        EXPECT_EQ(app.ui().overlayText(), "努力加载中...");
        settle();
        EXPECT_EQ(app.ui().overlayText(), "");
        // A cut connection is tried again by the HTTP client; every try carries the same.
        ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/User/Address/delete", 1));
        auto sent = app.server().requestsTo("/api/User/Address/delete");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().queryValue("Token"), kSampleToken);
        // The address is sent back field by field as the list received it, including `IsDefault`
        // "1".
        EXPECT_EQ(fieldsOf(sent.back()), (Pairs{{"ID", "501"}, {"Name", "林小川"}, {"PhoneNum", "13800138000"},
                                            {"ZipCode", "321000"}, {"Address", "霁川市滨江大道1号"}, {"IsDefault", "1"}}));
        if (c.alert.empty()) {
            EXPECT_FALSE(app.ui().alert());
        } else {
            ASSERT_TRUE(app.ui().alert());
            EXPECT_EQ(app.ui().alert()->message(), c.alert);
            app.ui().answerAlert("确认");
        }
        // A refusal or a failure does not bring the row back; the next load shows what the server kept.
        EXPECT_EQ(shownNames(*list), std::vector<std::string>{"林大川"});
        app.ui().pullDown();
        settle();
        // The reload shows two rows where the server kept the address and one where it took it.
        EXPECT_EQ(shownNames(*list).size(), c.keptOnServer ? 2u : 1u);
        app.ui().back();
        app.ui().wait(0.5);
        // Resets the cut connection and installs a success handler, so one case's refusal or fault
        // does not carry into the next.
        app.server().clearFaults();
        app.server().handle("POST", "/api/User/Address/delete", [](const devserver::RecordedRequest&) {
            return devserver::Reply{200, R"({"Code":0,"Message":"删除成功"})"};
        });
        // Only the accepted case removed the address on the server, so the two-address list is
        // served again for the next case.
        if (!c.keptOnServer) {
            // Puts the sample address back for the next case.
            serveAddresses(nlohmann::json::array(
                {{{"ID", "501"}, {"Name", "林小川"}, {"PhoneNum", "13800138000"}, {"ZipCode", "321000"},
                  {"Address", "霁川市滨江大道1号"}, {"IsDefault", 1}},
                 {{"ID", "502"}, {"Name", "林大川"}, {"PhoneNum", "13900139000"}, {"ZipCode", "321000"},
                  {"Address", "霁川市江南路88号"}, {"IsDefault", 0}}}));
        }
    }
}

TEST_F(AddressBookTest, UpdatingSendsTheIdFirstAndClearsTheDefaultWithTheOtherButton)
{
    auto list = openList();
    // The first sample address is the default one; saving it unchanged with
    // the plain button takes the mark away.
    app.ui().tap(app.ui().findAll("edit").front());
    app.ui().wait(0.5);
    auto form = std::dynamic_pointer_cast<MineUpdateAddressTViewController>(app.ui().topScreen());
    ASSERT_TRUE(form);
    EXPECT_TRUE(app.ui().shows("编辑收货信息"));
    // The plain save button sends the default address with `IsDefault` "false". `ID` comes first
    // in the fields.
    app.ui().tap("保存");
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/User/Address/update", 1));
    auto sent = app.server().requestsTo("/api/User/Address/update");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("Token"), kSampleToken);
    EXPECT_EQ(fieldsOf(sent[0]), (Pairs{{"ID", "501"}, {"Name", "林小川"}, {"PhoneNum", "13800138000"},
                                        {"ZipCode", "321000"}, {"Address", "霁川市滨江大道1号"}, {"IsDefault", "false"}}));
    // The server's word flashed and went; the list shows the saved state.
    EXPECT_FALSE(app.ui().alert());
    ASSERT_EQ(app.ui().topScreen(), list);
    // Back on the list, the first address has lost its default mark.
    EXPECT_FALSE(list->addressModels().front()->isDefaultAddress());
}

TEST_F(AddressBookTest, CreatingWithTheDefaultButtonSendsNoIdAndMarksTheNewAddress)
{
    auto list = openList();
    app.ui().tap("新增收货地址");
    app.ui().wait(0.5);
    // Each label carries a full-width colon; `typeInto` finds the field by that exact text.
    typeInto("收货人姓名：", "周小舟");
    typeInto("电话号码：", "13700137000");
    typeInto("邮政编码：", "321001");
    typeInto("详细地址：", "霁川市北门街3号");
    // The default button saves too. It sends `IsDefault` "true" and no `ID`.
    app.ui().tap("设为默认");
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), "/api/User/Address/create", 1));
    auto sent = app.server().requestsTo("/api/User/Address/create");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(fieldsOf(sent[0]), (Pairs{{"Name", "周小舟"}, {"PhoneNum", "13700137000"}, {"ZipCode", "321001"},
                                        {"Address", "霁川市北门街3号"}, {"IsDefault", "true"}}));
    ASSERT_EQ(app.ui().topScreen(), list);
    // The new address is listed first, ahead of the two samples.
    ASSERT_EQ(shownNames(*list), (std::vector<std::string>{"周小舟", "林小川", "林大川"}));
    EXPECT_TRUE(list->addressModels()[0]->isDefaultAddress());
    EXPECT_FALSE(list->addressModels()[1]->isDefaultAddress());
}

TEST_F(AddressBookTest, TheFormChecksItsOwnValuesAndStaysOpenWhenTheSaveDoesNotGoThrough)
{
    // Marks the server's request log, so `receivedNothing` can later check that no create request
    // came after this point.
    const auto mark = markRequests(app.server());
    // A form shown on its own, without the create option set, still offers the default button.
    auto form = std::make_shared<MineUpdateAddressTViewController>();
    show(form);
    struct Case {
        std::array<std::string, 4> values;
        std::string message;
    };
    // The edit form names its fields without a colon.
    const Case cases[] = {
        {{"", "", "", ""}, "收货人姓名不能为空, 请正确填写后再提交！"},
        {{"林", "138001380001", "321000", "滨江大道"}, "电话号码应为11位数字, 请正确填写后再提交！"},
        {{"林", "13800138000", " ", "滨江大道"}, "邮政编码不能为空, 请正确填写后再提交！"},
        {{"林", "13800138000", "321000", "\t"}, "详细地址不能为空, 请正确填写后再提交！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Values of rows the table may not have built count as much as typed ones.
        form->models.front()->fieldValues = c.values;
        app.ui().tap("设为默认");
        ASSERT_TRUE(app.ui().alert());
        EXPECT_EQ(app.ui().alert()->message(), c.message);
        app.ui().answerAlert("确认");
    }
    EXPECT_TRUE(receivedNothing(app.server(), "/api/User/Address/create", mark));

    // Valid values. The server now refuses with a nonzero `Code`, whose `Message` becomes the
    // alert, and the form stays on top.
    form->models.front()->fieldValues = {"林", "13800138000", "321000", "滨江大道"};
    app.server().handle("POST", "/api/User/Address/create", [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, R"({"Code":10001,"Message":"地址数量已达上限"})"};
    });
    app.ui().tap("保存");
    settle();
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "地址数量已达上限");
    app.ui().answerAlert("确认");
    EXPECT_EQ(app.ui().topScreen(), form);

    // A cut connection brings the timeout message, and the form still stays open.
    app.server().closeConnection("/api/User/Address/create");
    app.ui().tap("保存");
    settle();
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "请求超时, 请检查网络连接");
    app.ui().answerAlert("确认");
    EXPECT_EQ(app.ui().topScreen(), form);
}

TEST_F(AddressBookTest, ALaterPageThatDoesNotShowIsAskedForAgainAndNoneIsSkipped)
{
    struct Case {
        const char* name;
        const char* secondPage; // "close" fails the request
        const char* alert;      // the message of the alert it brings
    };
    // A refusal alerts with the server's message. An HTML body alerts nothing. A cut connection
    // alerts the timeout message.
    const Case cases[] = {
        {"refused", R"({"Code":10001,"Message":"服务繁忙"})", "服务繁忙"},
        {"unreadable", "<html>busy</html>", nullptr},
        {"failed", "close", "请求超时, 请检查网络连接"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 45 addresses: pages of 20, 20 and 5.
        serveAddresses(numberedAddresses(45));
        auto list = openList();
        ASSERT_EQ(shownNames(*list).size(), 20u);
        // Copied into a `std::string` so the handler captures its own copy of the body.
        const std::string secondPage = c.secondPage;
        if (secondPage == "close")
            app.server().closeConnection(kQueryPath);
        else
            app.server().handle("GET", kQueryPath, [secondPage](const devserver::RecordedRequest&) {
                return devserver::Reply{200, secondPage};
            });
        app.ui().pullUp();
        settle();
        // An empty string stands on both sides where no alert is expected.
        EXPECT_EQ(app.ui().alert() ? app.ui().alert()->message() : "", c.alert ? c.alert : "");
        if (app.ui().alert())
            app.ui().answerAlert("确认");
        // A page that did not show leaves `currentPage` at 1 and the list at twenty rows.
        EXPECT_EQ(list->currentPage(), 1);
        EXPECT_EQ(shownNames(*list).size(), 20u);

        app.server().clearFaults();
        // Restores normal paging. The next pull-up must ask for page 2 again, not page 3.
        serveAddresses(numberedAddresses(45));
        const auto before = laterPageQueries();
        app.ui().pullUp();
        settle();
        EXPECT_EQ(pageAskedAfter(before), "2");
        auto names = shownNames(*list);
        ASSERT_EQ(names.size(), 40u);
        // Row 21 carries the 21st name, so no page was skipped and none repeated.
        EXPECT_EQ(names[20], "收货人21");
        // Pops to the root so the next case opens a fresh list.
        stack()->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }
}
