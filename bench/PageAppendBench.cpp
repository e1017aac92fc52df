// A page appended to a paged list by a pull-up, on the road a reader's finger
// takes: the page requested from the stand-in server over loopback, its reply
// read, its rows appended, the table laid out and its visible rows filled,
// their pictures taken from the caches or the server. One benchmark for each
// kind of paged list whose table measures its rows: the news home's channel
// list, an article's comments, a comment's replies, the reader's comments,
// activities, favourites and exchange records, the discover tab's city
// activities, the government window, the mall's reviews and flash sale, and the
// address book. The orders by state are left out: their rows have one height
// and measure nothing.
//
// Each list holds 300 or 3,000 rows before each append (the appended page is
// taken off again between iterations): an append costs its own page, so the
// two cost about the same; a list that measures every row again at each load
// costs ten times as much at 3,000. The stand-in serves every list without
// end: its own sample reply with the records copied, each with an id of its
// own and texts of one to five lines, so that what a row measures varies. The
// time is the main thread's CPU time only, the app's own work; the server's
// and the network thread's are not in it, and the printed label says so.
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PagedList.h"
#include "devserver/SampleRoutes.h"
#include "local/FoundActiveViewController.h"
#include "local/ServicePageViewController.h"
#include "local/MyActivitieViewController.h"
#include "mall/DuzedudaZozaCommentListViewController.h"
#include "mall/DuzedudaZozaPanicBuyingDetailViewController.h"
#include "news/ComListViewController.h"
#include "news/MyComViewController.h"
#include "news/NewsListViewController.h"
#include "news/PerComViewController.h"
#include "orders/AddressesListTViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "user/MyCollectViewController.h"
#include "user/MyDefaultViewController.h"
#include "user/MyRecordViewController.h"

namespace {

using nlohmann::json;

double mainThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Where a list's pages are asked and how its replies hold their records.
struct EndlessList {
    std::string path;
    std::string pageParam = "Page";
    int pageSize = 15;
    std::string records;   // JSON pointer of the records in a reply
    std::string idField;   // JSON pointer of a record's id
    std::string textField; // JSON pointer of the text a row shows and measures
    // Requests of the path that this rule leaves as the sample answers them
    // (the hot comments beside the latest).
    std::function<bool(const devserver::RecordedRequest&)> natural{};
};

const char* const kLines[] = {"本周末，社区将组织邻里集市，欢迎大家参加。",
                              "活动现场设有亲子手工、旧物交换和便民服务，志愿者会在入口处引导大家有序入场。"};

// The text of the n-th record: its own first, then one to four more sentences.
std::string variedText(const std::string& own, long long n)
{
    std::string text = own + " #" + std::to_string(n);
    for (long long i = 0; i < n % 5; ++i)
        text += kLines[(n + i) % 2];
    return text;
}

// Serves every page of the list: the first sample reply that held records,
// its records copied a page at a time with ids and texts of their own.
void serveEndless(devserver::DevServer& server, const EndlessList& list)
{
    struct Sample {
        std::mutex mutex;
        json body;
    };
    auto sample = std::make_shared<Sample>();
    server.steer(list.path, [list, sample](const devserver::RecordedRequest& request, devserver::Reply& reply) {
        if (list.natural && list.natural(request))
            return devserver::DevServer::Steer{};
        const json::json_pointer where(list.records);
        json body;
        {
            std::lock_guard lock(sample->mutex);
            if (sample->body.is_null()) {
                json natural = json::parse(reply.body, nullptr, false);
                if (natural.is_object() && natural.contains(where) && natural.at(where).is_array() &&
                    !natural.at(where).empty())
                    sample->body = std::move(natural);
            }
            body = sample->body;
        }
        if (body.is_null())
            return devserver::DevServer::Steer{};
        long long page = 1;
        if (auto asked = request.queryValue(list.pageParam))
            page = std::max(1LL, platform::json::longValue(*asked));
        const json own = body.at(where);
        json records = json::array();
        for (int i = 0; i < list.pageSize; ++i) {
            const long long n = page * list.pageSize + i;
            json record = own[static_cast<std::size_t>(n) % own.size()];
            record[json::json_pointer(list.idField)] = 700000 + n;
            const json::json_pointer text(list.textField);
            record[text] = variedText(record.contains(text) ? platform::json::textValue(record.at(text)) : "", n);
            records.push_back(std::move(record));
        }
        body[where] = std::move(records);
        reply.body = body.dump();
        reply.status = 200;
        return devserver::DevServer::Steer{};
    });
}

std::shared_ptr<platform::NavigationController> selectedStack(AppHarness& app)
{
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
    return tabs ? std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController()) : nullptr;
}

void settle(AppHarness& app)
{
    platform::testing::waitForRequests(10.0);
    app.ui().wait(2.5);
    platform::testing::waitForRequests(10.0);
}

void signIn(AppHarness& app)
{
    auto& ui = app.ui();
    ui.selectTab(4);
    settle(app);
    ui.tap("vu中心");
    settle(app);
    ui.tap("请输入用户名");
    ui.type("13800138000");
    ui.tap("请输入密码");
    ui.type("quelmora1");
    ui.tap("logInImg");
    settle(app);
    while (ui.navigationStack().size() > 1 && ui.back())
        settle(app);
}

// The first screen of the class in the window, the shown tab's stack and
// the children of its screens searched.
template <class Screen>
std::shared_ptr<Screen> screenOf(AppHarness& app)
{
    std::vector<std::shared_ptr<platform::ViewController>> screens{app.window()->rootViewController()};
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto screen = screens[i];
        if (!screen)
            continue;
        auto found = std::dynamic_pointer_cast<Screen>(screen);
        if (found && found->isViewLoaded() && found->view()->window())
            return found;
        for (const auto& child : screen->childViewControllers())
            screens.push_back(child);
        if (auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(screen))
            screens.push_back(tabs->selectedViewController());
        if (auto stack = std::dynamic_pointer_cast<platform::NavigationController>(screen))
            screens.push_back(stack->topViewController());
    }
    return nullptr;
}

// What a benchmark needs of a list on screen: its table, how many rows it
// shows, and how to take it back to its first rows.
struct ShownList {
    std::shared_ptr<platform::TableView> table;
    std::function<std::size_t()> size;
    std::function<void(std::size_t)> trim;
};

template <class Record>
ShownList shownList(const std::shared_ptr<PagedList<Record>>& list)
{
    if (!list || !list->footer())
        return {};
    std::weak_ptr<PagedList<Record>> weak = list;
    return {std::dynamic_pointer_cast<platform::TableView>(list->footer()->scrollView()),
            [weak] { return weak.lock() ? weak.lock()->size() : 0; },
            [weak](std::size_t rows) {
                if (auto held = weak.lock())
                    while (held->size() > rows)
                        held->removeRow(static_cast<int>(held->size() - 1));
            }};
}

// Opens the list, as the app's own buttons do or as its opener sets it up.
using Open = std::function<ShownList(AppHarness&)>;

template <class Screen>
Open pushed(std::function<std::shared_ptr<Screen>(AppHarness&)> make, bool signedIn = false)
{
    return [make, signedIn](AppHarness& app) {
        if (signedIn)
            signIn(app);
        auto screen = make(app);
        selectedStack(app)->pushViewController(screen, false);
        settle(app);
        return shownList(screen->paging());
    };
}

template <class Screen>
Open fromUserTab(std::vector<std::string> taps)
{
    return [taps](AppHarness& app) {
        signIn(app);
        app.ui().selectTab(4);
        settle(app);
        for (const auto& text : taps) {
            app.ui().tap(text);
            settle(app);
        }
        auto screen = screenOf<Screen>(app);
        return screen ? shownList(screen->paging()) : ShownList{};
    };
}

struct ListKind {
    const char* name;
    EndlessList list;
    Open open;
};

std::shared_ptr<NewsListVO> article(AppHarness& app, const std::string& id)
{
    auto record = std::make_shared<NewsListVO>();
    record->newsID = id;
    record->newsTypeValue = "4";
    record->newsUrl = app.server().url("/ui/Article/Detail.html?Id=" + id);
    return record;
}

std::vector<ListKind> listKinds()
{
    return {
        {"NewsChannel",
         {.path = "/webapi/Article/List", .pageParam = "PageIndex", .records = "/ArticleList", .idField = "/Id",
          .textField = "/Title"},
         [](AppHarness& app) {
             app.ui().selectTab(0);
             settle(app);
             auto screen = screenOf<NewsListViewController>(app);
             return screen ? shownList(screen->paging()) : ShownList{};
         }},
        {"ArticleComments",
         {.path = "/webapi/CommentApi/GetComments/1001", .records = "/Data", .idField = "/Idx", .textField = "/Detail",
          // The hot comments stay the sample's few; the latest go on without end.
          .natural = [](const devserver::RecordedRequest& request) { return request.queryValue("IsHot") == "1"; }},
         [](AppHarness& app) {
             auto screen = std::make_shared<ComListViewController>();
             screen->newsListVO = article(app, "1001");
             selectedStack(app)->pushViewController(screen, false);
             settle(app);
             // The latest comments are the rows taken off between appends.
             screen->paging()->showSegment(1);
             return shownList(screen->paging());
         }},
        {"CommentReplies",
         {.path = "/webapi/CommentApi/GetComments/5001", .records = "/Data", .idField = "/Idx", .textField = "/Detail"},
         pushed<PerComViewController>([](AppHarness&) {
             auto screen = std::make_shared<PerComViewController>();
             screen->comListVO = std::make_shared<ComListVO>();
             screen->comListVO->ComIdx = "5001";
             screen->comListVO->ComDetail = "这条评论下的回复";
             return screen;
         })},
        {"MyComments",
         {.path = "/api/User/QueryCommentWithMe/me", .records = "/Data/Data", .idField = "/idx",
          .textField = "/Detail"},
         fromUserTab<MyComViewController>({"评论"})},
        {"MyActivities",
         {.path = "/vote/api/MyColleActivity", .pageParam = "PageIndex", .records = "/Data", .idField = "/ActivityID",
          .textField = "/ActivityName"},
         fromUserTab<MyActivitieViewController>({"我的活动"})},
        {"FavouriteArticles",
         {.path = "/webapi/Article/QueryUserCollections", .records = "/Data/ArticleList", .idField = "/Id",
          .textField = "/Title"},
         fromUserTab<MyDefaultViewController>({"收藏"})},
        {"ExchangeRecords",
         {.path = "/api/User/QueryMyIntegralOrders", .pageSize = 20, .records = "/Data/Data", .idField = "/OrderIdx",
          .textField = "/CommodityName"},
         fromUserTab<MyRecordViewController>({"vu中心", "兑换记录"})},
        {"AddressBook",
         {.path = "/api/User/QueryAddress", .pageSize = 20, .records = "/Data/Data", .idField = "/ID",
          .textField = "/Name"},
         fromUserTab<AddressesListTViewController>({"收货地址"})},
        {"CityActivities",
         {.path = "/vote/api/CityActivity", .pageParam = "PageIndex", .records = "/Data", .idField = "/ActivityID",
          .textField = "/ActivityName"},
         pushed<FoundActiveViewController>([](AppHarness&) { return std::make_shared<FoundActiveViewController>(); })},
        {"GovernmentWindow",
         {.path = "/webapi/GovWindowLinkApi/GetGovList", .pageParam = "PageIndex", .records = "/ArticleList",
          .idField = "/Id", .textField = "/Title"},
         [](AppHarness& app) {
             app.ui().selectTab(0);
             settle(app);
             app.ui().tap("政企\n之窗");
             settle(app);
             auto screen = screenOf<ServicePageViewController>(app);
             return screen ? shownList(screen->paging()) : ShownList{};
         }},
        {"MallReviews",
         {.path = "/api/Merchant/QueryComments", .pageSize = 20, .records = "/Data/Data", .idField = "/UserIdx",
          .textField = "/Detail"},
         pushed<DuzedudaZozaCommentListViewController>([](AppHarness&) {
             auto screen = DuzedudaZozaCommentListViewController::loadFromLayout();
             screen->saleId = "1001";
             screen->type = "2";
             return screen;
         })},
        {"FlashSale",
         {.path = "/api/Merchant/GrabProducts", .pageSize = 20, .records = "/Data/GrapProducts",
          .idField = "/ProductId", .textField = "/Title"},
         pushed<DuzedudaZozaPanicBuyingDetailViewController>(
             [](AppHarness&) { return std::make_shared<DuzedudaZozaPanicBuyingDetailViewController>(); })},
    };
}

// Pulls up once and lets the rows show (some lists show them a second after
// the reply); answers how many rows the list shows then.
std::size_t appendPage(AppHarness& app, const ShownList& list, std::size_t before)
{
    app.ui().pullUp();
    platform::testing::waitForRequests(10.0);
    for (int i = 0; i < 8 && list.size() <= before; ++i) {
        app.ui().wait(0.5);
        platform::testing::waitForRequests(10.0);
    }
    return list.size();
}

void BM_PageAppend(benchmark::State& state, const ListKind& kind)
{
    const auto rows = static_cast<std::size_t>(state.range(0));
    AppHarness app;
    app.server().loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(app.server(), QUELMORA_SAMPLE_DATA_DIR);
    serveEndless(app.server(), kind.list);
    app.launch();
    platform::Clock::advance(10);
    platform::testing::waitForRequests(10.0);
    const ShownList list = kind.open(app);
    if (!list.table || list.size() == 0) {
        state.SkipWithError("the list did not show");
        return;
    }
    while (list.size() < rows) {
        const std::size_t before = list.size();
        if (appendPage(app, list, before) <= before) {
            state.SkipWithError("a pull-up appended no page");
            return;
        }
    }
    list.trim(rows);
    list.table->reloadData();

    double cpu = 0;
    for (auto _ : state) {
        const double start = mainThreadSeconds();
        const std::size_t shown = appendPage(app, list, rows);
        const double spent = mainThreadSeconds() - start;
        cpu += spent;
        state.SetIterationTime(spent);

        if (shown != rows + static_cast<std::size_t>(kind.list.pageSize)) {
            state.SkipWithError("the pull-up did not append one page");
            return;
        }
        list.trim(rows);
        list.table->reloadData();
    }
    state.SetLabel("main-thread CPU only");
    state.counters["main_cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

[[maybe_unused]] const bool kRegistered = [] {
    static const std::vector<ListKind> kinds = listKinds();
    for (const auto& kind : kinds)
        benchmark::RegisterBenchmark((std::string("BM_PageAppend/") + kind.name).c_str(), BM_PageAppend, kind)
            ->ArgName("rows")
            ->Arg(300)
            ->Arg(3000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
