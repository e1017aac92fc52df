// List storms: every paged or segmented list of the app, opened through the
// app's own buttons, is driven through a seeded random walk of pull-downs,
// pull-ups, segment switches, taps on its rows and their buttons, and leaving
// and coming back, while the stand-in server answers each of its page
// requests with a sample page, an empty page, a refusal, text that is not
// JSON, HTTP 500, a dropped connection, a reply held past the request's
// time-out, a body cut off half-way, JSON of the wrong shape, a redirect, or
// a reply held back so that it overtakes or is overtaken by a later one. What
// a step opens over the list (an alert, a sheet, the payment chooser) is
// closed again. After every step the list must show no record twice, its rows
// in the server's order with no page skipped and no record of a page missing,
// never rows of two segments together, as many rows as its list state holds;
// a tapped row opens or acts on the record it shows; a pull-down of the list
// at rest asks the server for its page; once nothing is under way no overlay
// or refresh indicator stays, and the rows are the selected segment's; and a
// pull-up asks for the page the list's rule gives.
//
// CI walks each list with its fixed seed. QUELMORA_STORM_SEED picks another
// seed, QUELMORA_STORM_STEPS another length (300 by default) and
// QUELMORA_STORM_RUNS that many seeds one after another, from the seed on, and
// QUELMORA_STORM_LOG=1 prints the steps of a walk that passed as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "core/ListState.h"
#include "devserver/SampleRoutes.h"
#include "local/FoundActiveViewController.h"
#include "local/FoundClassifyViewController.h"
#include "local/MyActivitieViewController.h"
#include "local/ServicePageViewController.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "mall/DuzedudaZozaCommentListViewController.h"
#include "mall/DuzedudaZozaFeaturesDetailViewController.h"
#include "mall/DuzedudaZozaPanicBuyingDetailViewController.h"
#include "mall/DuzedudaZozaSeachResultViewController.h"
#include "news/MyComViewController.h"
#include "news/NewsListViewController.h"
#include "orders/AddressesListTViewController.h"
#include "orders/OrdersClassifyTViewController.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/storm/StormWalk.h"
#include "tests/support/AppHarness.h"
#include "user/MyCollectViewController.h"
#include "user/MyDefaultViewController.h"
#include "user/MyRecordViewController.h"
#include "user/OrangeCoinStoreViewController.h"

// A row prints as its name in gtest's messages.
void PrintTo(const StormRow& row, std::ostream* out)
{
    *out << row.name;
}

namespace {

std::string sampleFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

int environmentNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The segment of a request by the value of one of its query parameters.
std::function<int(const devserver::RecordedRequest&)> segmentBy(const std::string& parameter,
                                                               std::vector<std::string> values)
{
    return [parameter, values](const devserver::RecordedRequest& request) {
        const auto value = request.queryValue(parameter).value_or("");
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return static_cast<int>(i);
        return 9;
    };
}

// A segment of its own for every request of a list's path.
std::function<int(const devserver::RecordedRequest&)> segmentNumber(int segment)
{
    return [segment](const devserver::RecordedRequest&) { return segment; };
}

// The list state of a screen of one of the storm's lists.
std::shared_ptr<ListState> listStateOf(const std::shared_ptr<platform::ViewController>& screen)
{
    if (auto s = std::dynamic_pointer_cast<NewsListViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<FoundActiveViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<FoundClassifyViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<MyActivitieViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<ServicePageViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<DuzedudaZozaCViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<DuzedudaZozaCommentListViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<DuzedudaZozaFeaturesDetailViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<DuzedudaZozaPanicBuyingDetailViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<DuzedudaZozaSeachResultViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<MyComViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<AddressesListTViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<OrdersClassifyTViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<MyCollectViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<MyDefaultViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<MyRecordViewController>(screen))
        return s->paging();
    if (auto s = std::dynamic_pointer_cast<OrangeCoinStoreViewController>(screen))
        return s->paging();
    return nullptr;
}

// The list state whose pull strips are on the list, among every screen of the window.
std::shared_ptr<ListState> listStateShownIn(AppHarness& app, const platform::ScrollView& list)
{
    std::vector<std::shared_ptr<platform::ViewController>> screens{app.window()->rootViewController()};
    while (!screens.empty()) {
        auto screen = screens.back();
        screens.pop_back();
        if (!screen)
            continue;
        if (auto state = listStateOf(screen)) {
            const bool onList = (state->header() && state->header()->scrollView().get() == &list) ||
                                (state->footer() && state->footer()->scrollView().get() == &list);
            if (onList)
                return state;
        }
        for (const auto& child : screen->childViewControllers())
            screens.push_back(child);
        if (auto stack = std::dynamic_pointer_cast<platform::NavigationController>(screen))
            for (const auto& each : stack->viewControllers())
                screens.push_back(each);
        if (auto presented = screen->presentedViewController())
            screens.push_back(presented);
    }
    return nullptr;
}

void settleStorm(AppHarness& app)
{
    platform::testing::waitForRequests(10);
    app.ui().wait(2.5);
}

// Signs the sample reader in through the user tab's login gate.
void signIn(AppHarness& app)
{
    auto& ui = app.ui();
    ui.selectTab(4);
    settleStorm(app);
    ui.tap("vu中心");
    settleStorm(app);
    ui.tap("请输入用户名");
    ui.type("13800138000");
    ui.tap("请输入密码");
    ui.type("quelmora1");
    ui.tap("logInImg");
    settleStorm(app);
    while (ui.navigationStack().size() > 1 && ui.back())
        settleStorm(app);
}

// Scrolls the front list until `text` shows, and on a little more, so that
// what shows it stands clear of the tab bar the list runs under.
bool scrollTo(AppHarness& app, const std::string& text)
{
    auto& ui = app.ui();
    for (int i = 0; i < 10 && !ui.shows(text); ++i) {
        ui.scroll(300);
        ui.wait(1);
    }
    if (!ui.shows(text))
        return false;
    ui.scroll(120);
    ui.wait(1);
    return ui.shows(text);
}

// Scrolls the front list until the `index`-th view of the class shows.
bool scrollToClass(AppHarness& app, const std::string& className, std::size_t index)
{
    auto& ui = app.ui();
    for (int i = 0; i < 10 && ui.findAllByClass(className).size() <= index; ++i) {
        ui.scroll(300);
        ui.wait(1);
    }
    return ui.findAllByClass(className).size() > index;
}

// Opens the mall tab at its home.
void openMallHome(AppHarness& app)
{
    auto& ui = app.ui();
    ui.selectTab(2);
    while (ui.navigationStack().size() > 1 && ui.back())
        ui.wait(0.5);
    settleStorm(app);
}

// Opens the mall home's typesetting tile at `index` (the flash sale, then the subjects).
std::function<void(AppHarness&)> fromMallTile(std::size_t index)
{
    return [index](AppHarness& app) {
        openMallHome(app);
        if (!scrollToClass(app, "TypesettingCCell", index))
            return;
        app.ui().tap(app.ui().findAllByClass("TypesettingCCell")[index]);
    };
}

// Opens an entry of the user tab, and the entries of the screens it opens in
// turn. Before a tap on such a screen its requests are answered, as a person
// waits for its "努力加载中..." to go: the coin centre loads today's coins
// behind one that takes every tap, however long the reply takes on a busy
// machine. The list itself, opened by the last tap, is left to load as it will.
std::function<void(AppHarness&)> fromUserTab(std::vector<std::string> taps)
{
    return [taps](AppHarness& app) {
        app.ui().selectTab(4);
        app.ui().wait(0.5);
        for (std::size_t i = 0; i < taps.size(); ++i) {
            if (i > 0) {
                platform::testing::waitForRequests(10);
                app.ui().wait(0.5);
            }
            app.ui().tap(taps[i]);
            app.ui().wait(0.5);
        }
    };
}

std::vector<StormRow> stormRows()
{
    std::vector<StormRow> rows;

    // The news home's channel pages: each channel its own list.
    rows.push_back({
        .name = "NewsChannels",
        .seed = 2101,
        .lists = {{.path = "/webapi/Article/List",
                   .pageParam = "PageIndex",
                   .records = "/ArticleList",
                   .keyField = "/Title",
                   .idField = "/Id",
                   .refusable = false,
                   .segment = segmentBy("ClassifyIdx", {"1", "2"})}},
        .emptyCounted = true,
        .unreadableIsEmpty = true,
        .open = [](AppHarness& app) { app.ui().selectTab(0); },
        .leave = [](AppHarness& app) { app.ui().selectTab(1); },
        .segments = {"要闻", "本地"},
        .keepsSegment = true,
    });
    rows.push_back({
        .name = "CityActivities",
        .seed = 3160,
        .lists = {{.path = "/vote/api/CityActivity",
                   .pageParam = "PageIndex",
                   .records = "/Data",
                   .keyField = "/ActivityName",
                   .idField = "/ActivityID"}},
        .emptyCounted = true,
        .open = [](AppHarness& app) {
            app.ui().selectTab(3);
            app.ui().wait(0.5);
            app.ui().tap("foundPageImg2");
        },
    });
    rows.push_back({
        .name = "AddressList",
        .seed = 5113,
        .lists = {{.path = "/api/User/QueryAddress",
                   .pageSize = 20,
                   .records = "/Data/Data",
                   .keyField = "/Name",
                   .idField = "/ID"}},
        .prepare = signIn,
        .open = fromUserTab({"收货地址"}),
        .rowButtons = {"edit"},
    });
    rows.push_back({
        .name = "OrdersByState",
        .seed = 5111,
        .lists = {{.path = "/api/Pay/QueryUserOrders",
                   .pageSize = 20,
                   .records = "/Data/Data",
                   .keyField = "/OrderName",
                   .idField = "/OrderID",
                   .segment = segmentBy("Type", {"0", "-1", "1", "2"})}},
        .emptyCounted = true,
        .refusalCounted = true,
        .prepare = signIn,
        .open = fromUserTab({"订单"}),
        .segments = {"全部", "未付款", "未使用", "未评论"},
        .rowButtons = {"付  款"},
    });
    rows.push_back({
        .name = "ExchangeRecords",
        .seed = 6112,
        .lists = {{.path = "/api/User/QueryMyIntegralOrders",
                   .pageSize = 20,
                   .records = "/Data/Data",
                   .keyField = "/CommodityName",
                   .idField = "/OrderIdx"}},
        .emptyCounted = true,
        .refusalCounted = true,
        .prepare = signIn,
        .open = fromUserTab({"vu中心", "兑换记录"}),
    });
    rows.push_back({
        .name = "MyActivities",
        .seed = 3112,
        .lists = {{.path = "/vote/api/MyColleActivity",
                   .pageParam = "PageIndex",
                   .records = "/Data",
                   .keyField = "/ActivityName",
                   .idField = "/ActivityID",
                   .segment = segmentNumber(0)},
                  {.path = "/vote/api/MyParActivity",
                   .pageParam = "PageIndex",
                   .records = "/Data",
                   .keyField = "/ActivityName",
                   .idField = "/ActivityID",
                   .segment = segmentNumber(1)}},
        .emptyCounted = true,
        .prepare = signIn,
        .open = fromUserTab({"我的活动"}),
        .segments = {"收藏活动", "参与活动"},
    });
    rows.push_back({
        .name = "Favourites",
        .seed = 6116,
        .lists = {{.path = "/webapi/Article/QueryUserCollections",
                   .records = "/Data/ArticleList",
                   .keyField = "/Title",
                   .idField = "/Id",
                   .segment = segmentBy("TypeValue", {"4", "710"})},
                  {.path = "/api/Merchant/QueryFavoriteMerchants",
                   .records = "/Data/Data",
                   .keyField = "/Name",
                   .idField = "/Idx",
                   .segment = segmentNumber(2)},
                  {.path = "/api/Merchant/QueryFavoriteProduct",
                   .records = "/Data/Data",
                   .keyField = "/Title",
                   .idField = "/SalesPromotion_Idx",
                   .segment = segmentNumber(3)}},
        .emptyCounted = true,
        .refusalCounted = true,
        .prepare = signIn,
        .open = fromUserTab({"收藏"}),
        .segments = {"新闻", "政务", "店铺", "商品"},
    });
    rows.push_back({
        .name = "MyComments",
        .seed = 2112,
        .lists = {{.path = "/api/User/QueryCommentWithMe/me",
                   .records = "/Data/Data",
                   .keyField = "/Detail",
                   .idField = "/TableIndex",
                   .segment = segmentNumber(0)},
                  {.path = "/api/User/QueryCommentWithMe/other",
                   .records = "/Data/Data",
                   .keyField = "/Detail",
                   .idField = "/TableIndex",
                   .segment = segmentNumber(1)}},
        .emptyCounted = true,
        .prepare = signIn,
        .open = fromUserTab({"评论"}),
        .segments = {"我的评论", "评论我的"},
    });
    rows.push_back({
        .name = "CoinStore",
        .seed = 6107,
        .lists = {{.path = "/api/User/QueryIntegralCommodity",
                   .pageSize = 20,
                   .records = "/Data/List",
                   .keyField = "/Title",
                   .idField = "/Idx"}},
        .prepare = signIn,
        .open = fromUserTab({"vu中心", "vu商城"}),
    });
    rows.push_back({
        .name = "SearchResults",
        .seed = 4108,
        .lists = {{.path = "/api/Merchant/QueryProductsSeach",
                   .pageSize = 20,
                   .records = "/Data/Data",
                   .keyField = "/Title",
                   .idField = "/ProductId",
                   .segment = segmentNumber(0)},
                  {.path = "/api/Merchant/QueryMerchantsNew",
                   .pageSize = 20,
                   .records = "/Data/Data",
                   .keyField = "/Name",
                   .idField = "/Idx",
                   .segment = segmentNumber(1)}},
        .open = [](AppHarness& app) {
            auto& ui = app.ui();
            ui.selectTab(2);
            while (ui.navigationStack().size() > 1 && ui.back())
                ui.wait(0.5);
            ui.tap("请输入商户名或商品名");
            settleStorm(app);
            ui.tap("山茶油");
        },
        .segments = {"商品", "店铺"},
    });
    rows.push_back({
        .name = "TopicList",
        .seed = 2107,
        .lists = {{.path = "/webapi/Article/SubjectList",
                   .pageParam = "PageIndex",
                   .records = "/ArticleList",
                   .keyField = "/Title",
                   .idField = "/Id",
                   .refusable = false}},
        .emptyCounted = true,
        .unreadableIsEmpty = true,
        .open = [](AppHarness& app) {
            auto& ui = app.ui();
            ui.selectTab(0);
            settleStorm(app);
            ui.tap("要闻");
            settleStorm(app);
            if (scrollTo(app, "专题｜聚焦城市更新"))
                ui.tap("专题｜聚焦城市更新");
        },
    });
    rows.push_back({
        .name = "DiscoverMoreNews",
        .seed = 3105,
        .lists = {{.path = "/webapi/Article/List",
                   .pageParam = "PageIndex",
                   .records = "/ArticleList",
                   .keyField = "/Title",
                   .idField = "/Id",
                   .refusable = false}},
        .emptyCounted = true,
        .unreadableIsEmpty = true,
        .open = [](AppHarness& app) {
            app.ui().selectTab(3);
            settleStorm(app);
            app.ui().tap("moreImg");
        },
    });
    rows.push_back({
        .name = "Directory",
        .seed = 3107,
        .lists = {{.path = "/api/ClassifiedAds/QueryPage/",
                   .records = "/Data/Data",
                   .keyField = "/Title",
                   .idField = "/Idx"}},
        .emptyCounted = true,
        .open = [](AppHarness& app) {
            auto& ui = app.ui();
            ui.selectTab(3);
            settleStorm(app);
            // The categories come below the discover tab's first screenful.
            if (scrollTo(app, "家政服务"))
                ui.tap("家政服务");
        },
    });
    rows.push_back({
        .name = "GovernmentWindow",
        .seed = 3102,
        .lists = {{.path = "/webapi/GovWindowLinkApi/GetGovList",
                   .pageParam = "PageIndex",
                   .records = "/ArticleList",
                   .keyField = "/Title",
                   .idField = "/Id",
                   .refusable = false}},
        .emptyCounted = true,
        .unreadableIsEmpty = true,
        .open = [](AppHarness& app) {
            app.ui().selectTab(0);
            app.ui().wait(0.5);
            app.ui().tap("政企\n之窗");
        },
    });
    rows.push_back({
        .name = "MallHome",
        .seed = 4102,
        // The mall home reads no reply code: a refusal is no different from a page.
        .lists = {{.path = "/api/Merchant/Index",
                   .pageSize = 20,
                   .records = "/HotRecommends",
                   .keyField = "/Title",
                   .idField = "/ProductId",
                   .refusable = false},
                  {.path = "/api/Merchant/GetHotRecommend",
                   .pageSize = 20,
                   .records = "/Data/Data",
                   .keyField = "/Title",
                   .idField = "/ProductId",
                   .refusable = false}},
        .unreadableIsEmpty = true,
        .open = [](AppHarness& app) { app.ui().selectTab(2); },
        .leave = [](AppHarness& app) { app.ui().selectTab(1); },
    });
    rows.push_back({
        .name = "ServiceLists",
        .seed = 3104,
        .lists = {{.path = "/webapi/Article/List",
                   .pageParam = "PageIndex",
                   .records = "/ArticleList",
                   .keyField = "/Title",
                   .idField = "/Id",
                   .refusable = false,
                   .segment = segmentBy("ClassifyIdx", {"71", "72"})}},
        .emptyCounted = true,
        .unreadableIsEmpty = true,
        .open = [](AppHarness& app) {
            app.ui().selectTab(1);
            settleStorm(app);
            app.ui().tap("办事指南");
        },
        .segments = {"办事流程", "常见问题"},
    });
    rows.push_back({
        .name = "SubjectPage",
        .seed = 4104,
        .lists = {{.path = "/api/Merchant/GetSujectsDatail",
                   .pageSize = 20,
                   .records = "/Data/SubjectProducts",
                   .keyField = "/Title",
                   .idField = "/ProductId",
                   .refusable = false}},
        .unreadableIsEmpty = true,
        .open = fromMallTile(1),
    });
    rows.push_back({
        .name = "FlashSale",
        .seed = 4105,
        // The two tabs of the flash sale: a tab's button shows its title only
        // while the other tab is on show.
        .lists = {{.path = "/api/Merchant/GrabProducts",
                   .pageSize = 20,
                   .records = "/Data/GrapProducts",
                   .keyField = "/Title",
                   .idField = "/ProductId",
                   .refusable = false,
                   .segment = segmentBy("GrapType", {"0", "1"})}},
        .unreadableIsEmpty = true,
        .open = fromMallTile(0),
        .segments = {"已开抢", "即将开抢"},
        .rowButtons = {"马上抢"},
    });
    rows.push_back({
        .name = "ReviewList",
        .seed = 4112,
        .lists = {{.path = "/api/Merchant/QueryComments",
                   .pageSize = 20,
                   .records = "/Data/Data",
                   .keyField = "/Detail",
                   .idField = "/UserIdx",
                   .refusable = false}},
        .unreadableIsEmpty = true,
        .open = [](AppHarness& app) {
            auto& ui = app.ui();
            openMallHome(app);
            ui.tap("请输入商户名或商品名");
            settleStorm(app);
            ui.tap("山茶油");
            settleStorm(app);
            ui.tap("霁川山茶油礼盒");
            settleStorm(app);
            // The goods page's own link "查看全部评价".
            if (auto page = std::dynamic_pointer_cast<platform::WebView>(ui.findByClass("WebView")))
                page->tapLink("quelmora://app.quelmora.local/MoreComments?id=1001&type=2");
        },
        .rowsOpen = false,
    });
    for (auto& row : rows)
        row.model = listStateShownIn;
    return rows;
}

class ListStormTest : public ::testing::TestWithParam<StormRow> {};

TEST_P(ListStormTest, EveryStepKeepsTheListTrueToWhatItShows)
{
    const StormRow& row = GetParam();
    const int steps = environmentNumber("QUELMORA_STORM_STEPS", 300);
    const int runs = std::max(1, environmentNumber("QUELMORA_STORM_RUNS", 1));
    const auto first = static_cast<std::uint32_t>(environmentNumber("QUELMORA_STORM_SEED", static_cast<int>(row.seed)));
    for (int run = 0; run < runs; ++run) {
        AppHarness app;
        app.server().loadSampleData(sampleFolder());
        devserver::SampleRoutes::install(app.server(), sampleFolder());
        app.launch();
        app.ui().wait(4); // the launch advert goes
        ASSERT_TRUE(platform::testing::waitForRequests(10));
        const StormResult result = walkStorm(app, row, first + static_cast<std::uint32_t>(run), steps);
        ASSERT_TRUE(result.passed) << result.report;
        if (environmentNumber("QUELMORA_STORM_LOG", 0) != 0)
            std::cout << result.report;
    }
}

std::string rowName(const ::testing::TestParamInfo<StormRow>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(, ListStormTest, ::testing::ValuesIn(stormRows()), rowName);

} // namespace
