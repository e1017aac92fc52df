/*
 * Tests the local services tab: ServiceListBO turns a link-list reply into named groups, and
 * ServicePageView sizes and places a grid of icons for each group. ServiceTabTest drives the
 * launched app through AppHarness against a canned reply at kLinksPath. The fixture sets that
 * reply before launch. openTab selects tab 1 and waits for its request, and tapLink taps an icon
 * and returns whatever screen is then on top of that tab's navigation stack. Each test reads both
 * the controller's state and what the UI shows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "local/ServiceClassifyViewController.h"
#include "local/ServiceListBO.h"
#include "local/ServiceListViewController.h"
#include "local/ServicePageView.h"
#include "news/NewsListCell.h"
#include "news/NewsWebViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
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

constexpr const char* kLinksPath = "/webapi/ServiceLinkApi/GetServiceLinkTypeList";

// Builds one link record as the reply writes it. The image address carries the id, so each icon is
// distinct, and IsUrl is json so callers can pass a bool, a number or a string to probe how it is
// read.
json link(int id, const std::string& name, const std::string& url = "", json isUrl = false)
{
    return {{"Id", id}, {"Detail", name}, {"ImageFile", "http://127.0.0.1:1/i" + std::to_string(id) + ".png"},
            {"Url", url}, {"IsUrl", isUrl}};
}

// Wraps links in a group whose name sits under ServiceArticleType.SerTypeName, the nesting the
// parser reads.
json group(const std::string& name, const std::vector<json>& links)
{
    return {{"ServiceArticleType", {{"SerTypeName", name}}}, {"ServiceLink", links}};
}

// Makes count links with consecutive ids from firstId and names built from each id; links(5, 10)
// gives ids 10 to 14.
std::vector<json> links(int count, int firstId = 1)
{
    std::vector<json> list;
    for (int i = 0; i < count; ++i)
        list.push_back(link(firstId + i, "服务" + std::to_string(firstId + i)));
    return list;
}

// Builds a parsed group of count empty records for the layout tests, which depend only on how many
// links a group holds.
ServiceLinkGroup groupOf(std::size_t count)
{
    ServiceLinkGroup result{"组", {}};
    for (std::size_t i = 0; i < count; ++i)
        result.links.push_back(std::make_shared<FoundClassifyVO>());
    return result;
}

} // namespace

TEST(ServiceListBOTest, ReadsGroupsInOrderAndLeavesOutGroupsWithoutLinks)
{
    // Four groups: one with two links, one with no links, one with a link but no kind, and one
    // with a kind but no ServiceLink. Two groups are expected back, so an empty or missing link
    // list drops a group while a missing kind does not.
    const json reply = {{"Code", 1},
                        {"Data",
                         {group("便民", {link(7, "办事", "http://a/", true), {{"Id", "8"}, {"IsUrl", 1}}}),
                          group("空", {}),
                          {{"ServiceLink", {link(9, "无名组", "http://b/", 0)}}},
                          {{"ServiceArticleType", {{"SerTypeName", "缺链接"}}}}}}};
    auto groups = ServiceListBO::getServiceListData(reply.dump());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "便民");
    ASSERT_EQ(groups[0].links.size(), 2u);
    const auto& first = *groups[0].links[0];
    EXPECT_EQ(first.ClassifyIdx, "7");
    EXPECT_EQ(first.ClassifyName, "办事");
    EXPECT_EQ(first.ClassifyImgUrl, "http://127.0.0.1:1/i7.png");
    EXPECT_EQ(first.ClassifyUrl, "http://a/");
    EXPECT_TRUE(first.ClassifyIsUrl);
    // The second link gives its Id as a string and IsUrl as 1, and both must read the same as the
    // typed form.
    EXPECT_EQ(groups[0].links[1]->ClassifyIdx, "8");
    EXPECT_TRUE(groups[0].links[1]->ClassifyIsUrl) << "1 reads as true";
    EXPECT_EQ(groups[1].name, "") << "a group without a kind has an empty name";
    EXPECT_FALSE(groups[1].links[0]->ClassifyIsUrl);

    // Each of these inputs, from an empty body to a Data array of non-objects, must give no groups
    // rather than fail.
    for (const char* bad : {"", "<html>", "[]", R"({"Data":{}})", R"({"Data":null})", R"({"Data":[1,"x",null]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(ServiceListBO::getServiceListData(bad).empty());
    }
}

TEST(ServicePageViewTest, LaysOutFourLinksToARowUnderTheTitle)
{
    // Links sit four to a row: one row is 115 high and two rows are 190, so each further row adds
    // 75. Groups of 4, 8 and 1 links take 1, 2 and 1 rows, so 115 + 190 + 115 = 420.
    EXPECT_EQ(ServicePageView::heightForLinks(4), 115);
    EXPECT_EQ(ServicePageView::heightForLinks(5), 190);
    EXPECT_EQ(ServicePageView::heightForGroups({groupOf(4), groupOf(8), groupOf(1)}), 420);
    EXPECT_EQ(ServicePageView::heightForGroups({}), 0);

    // Icon tags start at 100, so tag 106 is the seventh icon: index 6 sits in row 6 / 4 = 1 and
    // column 6 % 4 = 2. With seven links there is no tag 107.
    auto grid = ServicePageView::create({0, 0, 375, ServicePageView::heightForLinks(7)}, groupOf(7));
    auto seventh = std::dynamic_pointer_cast<platform::Button>(grid->viewWithTag(106));
    ASSERT_TRUE(seventh);
    EXPECT_EQ(seventh->frame(), (platform::Rect{174, 110, 50, 65}));
    EXPECT_FALSE(grid->viewWithTag(107));

    platform::View row(platform::Rect{0, 0, 375, 420});
    // stackGroups places one grid per group at the running height (0, 115, then 305) and then a
    // divider one point high, inset 10 on each side, at 420 - 1 = 419. That gives four subviews.
    ServicePageView::stackGroups(row, {groupOf(4), groupOf(8), groupOf(1)}, 375, {});
    ASSERT_EQ(row.subviews().size(), 4u);
    EXPECT_EQ(row.subviews()[1]->frame(), (platform::Rect{0, 115, 375, 190}));
    EXPECT_EQ(row.subviews()[2]->frame().y, 305);
    EXPECT_EQ(row.subviews()[3]->frame(), (platform::Rect{10, 419, 355, 1})) << "the bottom divider";
}

class ServiceTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first group covers each way a link opens: a plain link, IsLogin at the end of an
        // IsUrl address, IsLogin only inside the path, and IsUrl false. The second group holds
        // five links, ids 10 to 14, so it takes two rows.
        setLinks({group("便民服务",
                        {link(1, "网页", "http://127.0.0.1:1/page"), link(2, "需登录", "http://127.0.0.1:1/p?IsLogin", true),
                         link(3, "中间", "http://127.0.0.1:1/IsLogin/p", true), link(4, "列表", "http://127.0.0.1:1/x", false)}),
                  group("生活", links(5, 10))});
        app.launch();
    }

    void setLinks(const std::vector<json>& groups)
    {
        app.server().setReply(kLinksPath, 200, json{{"Data", groups}}.dump());
    }

    std::shared_ptr<platform::NavigationController> stack()
    {
        // Tab 1 of the root tab bar holds the services navigation stack; the casts give null if
        // the layout differs.
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(1));
    }

    std::shared_ptr<ServiceClassifyViewController> openTab()
    {
        EXPECT_TRUE(app.ui().selectTab(1));
        EXPECT_TRUE(waitForRequests());
        // The services screen is the root of that stack, whatever has been pushed on top of it
        // since.
        return std::dynamic_pointer_cast<ServiceClassifyViewController>(stack()->viewControllers().front());
    }

    // Taps the icon showing `name` and lets the pushed screen come in.
    std::shared_ptr<platform::ViewController> tapLink(const std::string& name)
    {
        EXPECT_TRUE(app.ui().tap(name));
        // Waiting one transition length lets the push finish, so topViewController is the new
        // screen.
        app.ui().wait(platform::Transition::kDuration);
        return stack()->topViewController();
    }

    AppHarness app;
};

TEST_F(ServiceTabTest, ShowsItsGroupsInOneRowAndAsksForTheLocalServices)
{
    auto tab = openTab();
    ASSERT_TRUE(tab);
    auto asked = app.server().requestsTo(kLinksPath);
    ASSERT_EQ(asked.size(), 1u);
    // Opening the tab makes exactly one request, with Nid=1&TypeValue=7 as its query.
    EXPECT_EQ(asked[0].query, "Nid=1&TypeValue=7");
    EXPECT_EQ(tab->numberOfRowsInSection(*tab->serviceTableView(), 0), 1);
    // Both groups share one table row whose height is the sum of their grids: 4 links take one row
    // (115) and 5 take two (190).
    EXPECT_EQ(tab->heightForRowAtIndexPath(*tab->serviceTableView(), {0, 0}), 115 + 190);
    for (const char* text : {"便民服务", "生活", "网页", "服务14"})
        EXPECT_TRUE(app.ui().shows(text)) << text;
    EXPECT_FALSE(app.ui().overlayText() == "努力加载中...") << "the overlay ends with the reply";
}

TEST_F(ServiceTabTest, LinksOpenTheirPageTheLoginOrTheServiceList)
{
    openTab();
    // IsLogin inside the path does not count, so this link opens its page at once. rfind at
    // position 0 checks only the prefix, so the page may append to the address.
    auto page = std::dynamic_pointer_cast<NewsWebViewController>(tapLink("中间"));
    ASSERT_TRUE(page) << "only an address ending in IsLogin asks for a login";
    EXPECT_EQ(page->newsWebUrl.rfind("http://127.0.0.1:1/IsLogin/p", 0), 0u);
    EXPECT_EQ(page->pushTitle, "中间");
    stack()->popToRootViewControllerAnimated(false);

    auto login = std::dynamic_pointer_cast<LoginViewController>(tapLink("需登录"));
    ASSERT_TRUE(login);
    // With no login, the address ending in IsLogin opens the login screen tagged votelogin instead
    // of the page.
    EXPECT_EQ(login->pushTag, "votelogin");
    stack()->popToRootViewControllerAnimated(false);

    // Sets the shared login flag, so the same link now opens its page.
    CommonInstance::instance().isLogin = true;
    page = std::dynamic_pointer_cast<NewsWebViewController>(tapLink("需登录"));
    ASSERT_TRUE(page) << "a signed-in reader opens the page at once";
    EXPECT_EQ(page->newsWebUrl.rfind("http://127.0.0.1:1/p?IsLogin", 0), 0u);
    stack()->popToRootViewControllerAnimated(false);

    // IsUrl false sends the link to a service list. That screen gets the link record and the same
    // TypeValue 7 the tab asked with.
    auto list = std::dynamic_pointer_cast<ServiceListViewController>(tapLink("列表"));
    ASSERT_TRUE(list) << "a link that is no web page opens its service list, address or not";
    EXPECT_EQ(list->pushTag, "SERPUSH");
    EXPECT_EQ(list->foundClassifyVO->ClassifyIdx, "4");
    EXPECT_EQ(list->TypeIdStr, "7");
}

TEST_F(ServiceTabTest, AFailedRefreshKeepsTheGroupsAndAReplyWithoutGroupsClearsThem)
{
    auto tab = openTab();
    // Dropping the connection makes the pull-down refresh fail; the two earlier groups and their
    // icons must stay.
    app.server().closeConnection(kLinksPath);
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(waitForRequests(30));
    EXPECT_EQ(tab->defaultModelArray.size(), 2u);
    EXPECT_TRUE(app.ui().shows("网页"));

    app.server().clearFaults();
    // A reply with Code but no Data empties the model, so the row height falls to 0 and the reused
    // cell must lose its old icons.
    app.server().setReply(kLinksPath, 200, R"({"Code":0})");
    ASSERT_TRUE(app.ui().pullDown());
    ASSERT_TRUE(waitForRequests());
    EXPECT_TRUE(tab->defaultModelArray.empty());
    EXPECT_EQ(tab->heightForRowAtIndexPath(*tab->serviceTableView(), {0, 0}), 0);
    EXPECT_FALSE(app.ui().shows("网页")) << "the reused row keeps no grid of an earlier drawing";
}
