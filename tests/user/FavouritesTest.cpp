/*
 * Tests the reader's favourites screen: article favourites drawn as news-list rows, the shops and
 * goods tabs, swipe removal that updates at once and rolls back on failure, replies that arrive
 * after the tab changed, the refresh header's lifetime, the shop row cell, the list parsers and
 * delayed article paging. The fixture installs the sample routes before launch and marks a reader
 * as signed in by writing straight to CommonInstance. openFavourites pushes the screen and settles
 * it, so a test starts from a filled first page. Tests that need other replies replace a route's
 * handler before the screen asks for it.
 */
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CommonInstance.h"
#include "core/NewsListVO.h"
#include "devserver/SampleRoutes.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaSearchShopsListModel.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "news/ArticleReadMarks.h"
#include "news/NewsListCell.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Wait.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "user/MyCollectShopCell.h"
#include "user/MyCollectViewController.h"
#include "user/MyDefaultViewController.h"
#include "user/MyShopsListBO.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using platform::testing::markRequests;
using platform::testing::receivedNothing;
// Set as the login token in SetUp; the tests expect this exact value back as the Token parameter
// of list requests and the Token field of removals.
constexpr const char* kFavouritesToken = "c0ffee15-sample-token-13800138000";

class FavouritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the variable unset, the data directory is "./devserver/data", relative to the
        // working directory the tests run from.
        const char* source = std::getenv("QUELMORA_SOURCE_DIR");
        // The routes go in before app.launch(), so every request the launch or the first screen
        // makes already finds a handler.
        devserver::SampleRoutes::install(app.server(), std::string(source ? source : ".") + "/devserver/data");
        app.launch();
        CommonInstance::instance().userBean.loginToken = kFavouritesToken;
        // This id comes back as the UserIdx form field "7" of a removal.
        CommonInstance::instance().userBean.userId = 7;
        CommonInstance::instance().isLogin = true;
    }

    std::shared_ptr<MyCollectViewController> openFavourites()
    {
        // The window's root is taken to be the tab bar and its selected tab a navigation stack;
        // the favourites screen is pushed onto that stack without animation.
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
        auto favourites = std::make_shared<MyCollectViewController>();
        stack->pushViewController(favourites, false);
        // Settling here means the opening request has been answered and its delayed rows shown
        // before a test reads the lists.
        settle();
        return favourites;
    }

    void settle()
    {
        EXPECT_TRUE(platform::testing::waitForRequests());
        // The extra tenth of a second puts the clock past the reply delay, so rows the screen
        // shows after kReplyDelay are already in place.
        app.ui().wait(MyDefaultViewController::kReplyDelay + 0.1);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        EXPECT_TRUE(platform::testing::waitForRequests());
    }

    static std::vector<std::string> articleTitles(const MyCollectViewController& screen)
    {
        std::vector<std::string> titles;
        // Reads the article list's model rather than the table, so a removal is seen as soon as
        // the model drops the record.
        for (const auto& record : screen.classesVC->defaultModelArray())
            titles.push_back(record->newsTitle);
        return titles;
    }

    static std::vector<std::string> mallNames(const MyCollectViewController& screen)
    {
        std::vector<std::string> names;
        for (const auto& record : screen.myActiveArray())
            names.push_back(platform::json::textValue(record->Name));
        return names;
    }

    // Answers the favourite articles with `articles` on page 1 and nothing after.
    void serveArticles(const nlohmann::json& articles)
    {
        // The handler replaces the sample route for this path and keeps its own copy of the
        // articles. A request whose Page is not "1", or has no Page, gets an empty ArticleList.
        app.server().handle("GET", "/webapi/Article/QueryUserCollections", [articles](const devserver::RecordedRequest& request) {
            const bool first = request.queryValue("Page") == "1";
            return devserver::Reply{200, nlohmann::json({{"Code", 0}, {"Data", {{"ArticleList", first ? articles : nlohmann::json::array()}}}}).dump()};
        });
    }

    static nlohmann::json article(const std::string& id, int mediaType, int type, int typeValue, const std::string& pictures)
    {
        // Titles are "标题" plus the id, which lets tests find a row by its text; ImgSrcs is a
        // comma-separated picture list whose count picks among row styles.
        return {{"Id", id},         {"Title", "标题" + id}, {"Description", "摘要"}, {"MediaType", mediaType},
                {"Type", type},     {"TypeValue", typeValue}, {"ImgSrc", "/p/" + id + ".jpg"}, {"ImgSrcs", pictures},
                {"Tag", ""},        {"CommentCount", 3},     {"IsShowSummary", 1},  {"IsShowPostDateTime", 0},
                {"Url", "/ui/Article/Detail.html?Id=" + id}, {"LiveStatus", 1}, {"ParNum", 0}, {"LiveStartTime", ""}};
    }

    AppHarness app;
};

} // namespace

TEST_F(FavouritesTest, ArticleRowsTakeTheStyleAndHeightOfTheNewsListsAndCarryTheRemovalButton)
{
    struct Case {
        nlohmann::json item;
        NewsListCell::Variant variant;
        double height;
    };
    // Each case pairs an article with the style and height its row must get. With MediaType 1 and
    // Type 1, one picture gives a thumbnail but three give text only; with MediaType 3, three
    // pictures give the 115-point three-picture row and one gives the 184-point big picture. Type
    // 8 with MediaType 8 is a live row, Type -8 falls back to a thumbnail, and TypeValue 15 with
    // Type 8 is a vote banner.
    const Case cases[] = {
        {article("1", 1, 1, 4, "/p/a.jpg"), NewsListCell::Thumbnail, 90},
        {article("2", 1, 1, 4, "/p/a.jpg,/p/b.jpg,/p/c.jpg"), NewsListCell::Text, 90},
        {article("3", 3, 1, 4, "/p/a.jpg,/p/b.jpg,/p/c.jpg"), NewsListCell::ThreePicture, 115},
        {article("4", 3, 1, 4, "/p/a.jpg"), NewsListCell::BigPicture, 184},
        {article("5", 2, 2, 4, ""), NewsListCell::BigPicture, 184},
        {article("6", 6, 1, 4, ""), NewsListCell::Audio, 90},
        {article("7", 8, 8, 4, ""), NewsListCell::Live, 185},
        {article("8", 8, -8, 4, ""), NewsListCell::Thumbnail, 90},
        {article("9", 3, 7, 10, ""), NewsListCell::Thumbnail, 90},
        {article("10", 1, 8, 15, ""), NewsListCell::VoteBanner, 185},
    };
    nlohmann::json items = nlohmann::json::array();
    for (const auto& c : cases)
        items.push_back(c.item);
    // The route is set before the screen opens, so its first request gets these ten articles, in
    // this order.
    serveArticles(items);
    auto favourites = openFavourites();
    auto list = favourites->classesVC;
    ASSERT_EQ(list->newsTableView->numberOfRowsInSection(0), static_cast<int>(std::size(cases)));
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.item["Id"].get<std::string>());
        EXPECT_EQ(list->heightForRowAtIndexPath(*list->newsTableView, {0, row}), c.height);
        auto cell = std::dynamic_pointer_cast<NewsListCell>(list->cellForRowAtIndexPath(*list->newsTableView, {0, row}));
        ASSERT_TRUE(cell);
        // Each style has its own reuse identifier, so matching identifiers shows which style the
        // cell was built as.
        EXPECT_EQ(cell->reuseIdentifier(), NewsListCell::reuseIdentifierOf(c.variant));
        // Every article row, whatever its style, carries exactly one right button, the removal.
        ASSERT_EQ(cell->rightUtilityButtons().size(), 1u);
        EXPECT_EQ(cell->rightUtilityButtons()[0]->currentTitle(), "取消收藏");
    }
    // The list asked for the reader's news favourites, fifteen a page.
    auto asked = app.server().requestsTo("/webapi/Article/QueryUserCollections").back();
    // queryParams is an ordered list of pairs, so the parameters must also come in this order.
    EXPECT_EQ(asked.queryParams,
              (Pairs{{"Token", kFavouritesToken}, {"TypeValue", "4"}, {"PageSize", "15"}, {"Page", "1"}}));
}

TEST_F(FavouritesTest, ATappedItemOpensOnItsScreenAndItsTitlesStayGrey)
{
    serveArticles(nlohmann::json::array({article("41", 1, 1, 4, "/p/a.jpg"), article("42", 1, 7, 15, "")}));
    auto favourites = openFavourites();
    auto list = favourites->classesVC;
    // Tapping by title; an article with Type 1 opens the news detail screen and records its id as
    // read.
    ASSERT_TRUE(app.ui().tap("标题41"));
    app.ui().wait(0.5);
    EXPECT_EQ(app.ui().topScreen()->className(), "NewsDetaViewController");
    EXPECT_TRUE(ArticleReadMarks::isRead("41"));
    app.ui().back();
    app.ui().wait(0.5);
    // A vote item opens the vote page even when it is also a special topic.
    list->didSelectRowAtIndexPath(*list->newsTableView, {0, 1});
    app.ui().wait(0.5);
    EXPECT_EQ(app.ui().topScreen()->className(), "FoundVoteViewController");
    app.ui().back();
    app.ui().wait(0.5);
    // Tapping the news tab reloads the list; the first row's title must still take the read
    // colour, so the read mark outlives the reload.
    app.ui().tap("新闻");
    settle();
    auto cell = std::dynamic_pointer_cast<NewsListCell>(list->newsTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->newsTitleLab()->textColor(), NewsListCell::readTitleColor());
}

TEST_F(FavouritesTest, ASwipeRemovesTheItemItShowsAtOnceAndAFailedRemovalBringsItBack)
{
    // Uses the sample route's articles, which must hold at least three so the middle one can be
    // removed and two remain.
    auto favourites = openFavourites();
    auto list = favourites->classesVC;
    const auto before = articleTitles(*favourites);
    ASSERT_GE(before.size(), 3u);

    // Removed at once; the server's words show whatever they say.
    app.server().handle("POST", "/webapi/Article/DeleteCollection", [](const devserver::RecordedRequest&) {
        // Result 0 with a message: the toast shows that message as it stands.
        return devserver::Reply{200, R"({"Result":0,"Message":"收藏不存在"})"};
    });
    ASSERT_TRUE(app.ui().swipeLeft(before[1]));
    ASSERT_TRUE(app.ui().tap("取消收藏"));
    std::vector<std::string> after = before;
    after.erase(after.begin() + 1);
    // Checked right after the tap, before the removal request is answered: the row leaves the
    // model and the table at once.
    EXPECT_EQ(articleTitles(*favourites), after);
    EXPECT_EQ(list->newsTableView->numberOfRowsInSection(0), static_cast<int>(after.size()));
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(app.ui().toastText(), "收藏不存在");
    auto sent = app.server().requestsTo("/webapi/Article/DeleteCollection");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("TypeIndex"), favourites->classesVC->defaultModelArray().empty() ? "" : "3001");
    EXPECT_EQ(sent[0].formValue("TypeValue"), "4");
    EXPECT_EQ(sent[0].formValue("Token"), kFavouritesToken);
    EXPECT_EQ(sent[0].formValue("UserIdx"), "7");
    std::vector<std::string> fields;
    for (const auto& field : sent[0].formFields)
        fields.push_back(field.first);
    // The form must carry exactly these five fields, in this order.
    EXPECT_EQ(fields, (std::vector<std::string>{"TypeIndex", "Token", "UserIdx", "TypeValue", "DeviceKey"}));
    app.ui().wait(2);

    // No answer of the server (no reply, a server error, a page that is not
    // JSON): the item comes back where it was, and the reader is told.
    const std::function<void()> noAnswers[] = {
        [&] { app.server().closeConnection("/webapi/Article/DeleteCollection"); },
        [&] {
            app.server().handle("POST", "/webapi/Article/DeleteCollection", [](const devserver::RecordedRequest&) {
                return devserver::Reply{500, R"({"Result":0,"Message":"已取消"})"};
            });
        },
        [&] {
            app.server().handle("POST", "/webapi/Article/DeleteCollection", [](const devserver::RecordedRequest&) {
                return devserver::Reply{200, "<html>维护中</html>", "text/html"};
            });
        },
    };
    for (std::size_t i = 0; i < std::size(noAnswers); ++i) {
        SCOPED_TRACE(i);
        // Clearing faults first stops the closed connection of the first case from lasting into
        // the later ones.
        app.server().clearFaults();
        noAnswers[i]();
        ASSERT_TRUE(app.ui().swipeLeft(after[0]));
        ASSERT_TRUE(app.ui().tap("取消收藏"));
        // Right after the tap the swiped item, after[0], is already gone, so after[1] is in front.
        EXPECT_EQ(articleTitles(*favourites).front(), after[1]);
        ASSERT_TRUE(platform::testing::waitForRequests());
        // Once the failed reply is in, the list is back to after, with the item in its old first
        // place.
        EXPECT_EQ(articleTitles(*favourites), after);
        EXPECT_EQ(list->newsTableView->numberOfRowsInSection(0), static_cast<int>(after.size()));
        // The fixed failure text shows even when the failed reply carried a Message, as the 500
        // reply's "已取消" does.
        EXPECT_EQ(app.ui().toastText(), "操作失败!");
        app.ui().wait(2);
    }
}

TEST_F(FavouritesTest, AReplyForAnotherTabNeverFillsTheTabOnShow)
{
    // The news favourites answer late: only once the reader has gone on to
    // "政务" and its list has been asked for.
    struct Asked {
        // Counts news requests so that only the first one is held back.
        std::atomic<int> news = 0;
        Gate gov;
        std::atomic<bool> newsAnswered = false;
    };
    auto asked = std::make_shared<Asked>();
    // A request for another TypeValue opens the gate; the first news request waits at it, so the
    // news reply can only leave after the gov list was asked for.
    app.server().handle("GET", "/webapi/Article/QueryUserCollections", [this, asked](const devserver::RecordedRequest& request) {
        const bool news = request.queryValue("TypeValue") == "4";
        if (!news) {
            asked->gov.open();
        } else if (asked->news.fetch_add(1) == 0) {
            asked->gov.pass();
            // Set only once the held news request has been let through and is about to reply.
            asked->newsAnswered = true;
        }
        // Each reply holds one article, "n1" for news and "g1" otherwise, so the titles show whose
        // reply filled the list.
        nlohmann::json items = nlohmann::json::array({article(news ? "n1" : "g1", 1, 1, news ? 4 : 10, "")});
        return devserver::Reply{200, nlohmann::json({{"Code", 0}, {"Data", {{"ArticleList", items}}}}).dump()};
    });
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
    auto stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    auto favourites = std::make_shared<MyCollectViewController>();
    // Pushed by hand rather than through openFavourites, whose settle would wait on the news
    // request while it is held.
    stack->pushViewController(favourites, false);
    // The screen asks for the news as it opens.
    ASSERT_TRUE(platform::testing::waitFor([&] { return asked->news.load() >= 1; }));
    // The tab strip tells its screen; the progress overlay keeps fingers off it meanwhile.
    favourites->MyActiveViewdidSelect(MyCollectViewController::GovTab);
    ASSERT_TRUE(platform::testing::waitFor([&] { return asked->newsAnswered.load(); }));
    settle();
    app.ui().wait(1);
    // Only the gov article is in the list: the news reply that came after the tab changed was not
    // used.
    EXPECT_EQ(articleTitles(*favourites), std::vector<std::string>{"标题g1"});

    // The same for the shops and goods: a late shops reply does not fill the goods tab.
    app.server().delay("/api/Merchant/QueryFavoriteMerchants", 0.4);
    favourites->MyActiveViewdidSelect(MyCollectViewController::ShopsTab);
    favourites->MyActiveViewdidSelect(MyCollectViewController::GoodsTab);
    settle();
    app.ui().wait(0.5);
    settle();
    ASSERT_FALSE(favourites->myActiveArray().empty());
    // "霁川山茶油礼盒" comes from the goods list and "霁川山茶油坊" from the shops list, so the front name and
    // the absence of the shop name show that the goods reply alone fills the tab.
    EXPECT_EQ(mallNames(*favourites).front(), "霁川山茶油礼盒");
    for (const auto& name : mallNames(*favourites))
        EXPECT_NE(name, "霁川山茶油坊");
    EXPECT_FALSE(favourites->activeTableView->isHidden());
    // Mall tabs show activeTableView and hide the article list's view.
    EXPECT_TRUE(favourites->classesVC->view()->isHidden());
}

TEST_F(FavouritesTest, TheTablesHeaderRefreshesFromTheOpeningUntilTheFirstMallReply)
{
    // The shops answer only when the test lets them.
    auto shops = std::make_shared<Gate>();
    // Every shops request stops at the gate until the test opens it, keeping the mall reply back.
    app.server().steer("/api/Merchant/QueryFavoriteMerchants", [shops](const devserver::RecordedRequest&, devserver::Reply&) {
        shops->pass();
        return devserver::DevServer::Steer{};
    });
    // receivedNothing then checks only requests made after this mark.
    const auto mark = markRequests(app.server());
    auto favourites = openFavourites();
    const auto header = favourites->paging()->header();
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isRefreshing()) << "the header starts with the screen";
    // Opening the screen asks for neither mall list.
    EXPECT_TRUE(receivedNothing(app.server(), "/api/Merchant/QueryFavoriteMerchants", mark));
    EXPECT_TRUE(receivedNothing(app.server(), "/api/Merchant/QueryFavoriteProduct", mark));

    // It stays through the articles and the mall's own request, and the mall's reply ends it.
    favourites->MyActiveViewdidSelect(MyCollectViewController::GovTab);
    settle();
    EXPECT_TRUE(header->isRefreshing());
    favourites->MyActiveViewdidSelect(MyCollectViewController::ShopsTab);
    // Waits until the shops request is being held, so the header check below runs while the mall
    // reply is still pending.
    ASSERT_TRUE(platform::testing::waitFor([&] { return shops->reached(); }));
    EXPECT_TRUE(header->isRefreshing());
    shops->open();
    settle();
    // The mall reply has ended the refresh, and its first shop is in the list.
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(mallNames(*favourites).front(), "霁川山茶油坊");
}

TEST_F(FavouritesTest, ShopsAndGoodsOpenTheirMallPagesAndASwipeRemovesThem)
{
    auto favourites = openFavourites();
    ASSERT_TRUE(app.ui().tap("店铺"));
    settle();
    auto asked = app.server().requestsTo("/api/Merchant/QueryFavoriteMerchants").back();
    // Shops are asked for with Page before PageSize, while goods below send PageSize first; both
    // comparisons are order-sensitive.
    EXPECT_EQ(asked.queryParams, (Pairs{{"Token", kFavouritesToken}, {"Page", "1"}, {"PageSize", "15"}}));
    ASSERT_EQ(mallNames(*favourites).front(), "霁川山茶油坊");
    ASSERT_TRUE(app.ui().tap("霁川山茶油坊"));
    app.ui().wait(0.5);
    auto shop = std::dynamic_pointer_cast<DuzedudaZozaShopsDetailViewController>(app.ui().topScreen());
    ASSERT_TRUE(shop);
    // The page's address is the favourite's up to its first "&".
    EXPECT_TRUE(shop->h5_urlStr.starts_with(app.server().url("/ui/Merchant/DetailRead/301?Type=1&Token=")))
        << shop->h5_urlStr;
    EXPECT_EQ(shop->shopsId, "301");
    EXPECT_EQ(shop->shopsName, "霁川山茶油坊");
    // The shop page has a bar of its own.
    ASSERT_TRUE(app.ui().tap("leftBack"));
    // Settles the requests that returning to the list starts before the swipe.
    settle();
    app.ui().wait(2);

    ASSERT_TRUE(app.ui().swipeLeft("霁川山茶油坊"));
    ASSERT_TRUE(app.ui().tap("删除"));
    // Checked before the request is answered: the shop leaves the list at once.
    EXPECT_NE(mallNames(*favourites).front(), "霁川山茶油坊");
    ASSERT_TRUE(platform::testing::waitForRequests());
    auto removal = app.server().requestsTo("/webapi/Article/DeleteCollection").back();
    // Shops are removed through the same DeleteCollection route as articles, with TypeValue 1 and
    // the shop's id as TypeIndex.
    EXPECT_EQ(removal.formValue("TypeIndex"), "301");
    EXPECT_EQ(removal.formValue("TypeValue"), "1");
    app.ui().wait(2);

    ASSERT_TRUE(app.ui().tap("商品"));
    settle();
    EXPECT_EQ(app.server().requestsTo("/api/Merchant/QueryFavoriteProduct").back().queryParams,
              (Pairs{{"Token", kFavouritesToken}, {"PageSize", "15"}, {"Page", "1"}}));
    // Selecting the first goods row directly opens the goods detail page.
    favourites->didSelectRowAtIndexPath(*favourites->activeTableView, {0, 0});
    app.ui().wait(0.5);
    auto goods = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(app.ui().topScreen());
    ASSERT_TRUE(goods);
    EXPECT_TRUE(goods->h5_urlStr.starts_with(app.server().url("/ui/Merchant/DetailRead/1001?Type=2"))) << goods->h5_urlStr;
    // The goods page address must not carry "From=favourite", and the screen is given source type
    // 3.
    EXPECT_EQ(goods->h5_urlStr.find("From=favourite"), std::string::npos);
    EXPECT_EQ(goods->goodsId, "1001");
    EXPECT_EQ(goods->sourceType, 3);
    EXPECT_EQ(goods->goodsTitle, "霁川山茶油礼盒");
}

TEST(MyCollectShopCellTest, AShopRowShowsItsTagsStarsAndTextsAndAReusedRowForgetsThem)
{
    struct Case {
        const char* name;
        nlohmann::json imageIco;
        nlohmann::json grade;
        std::vector<std::string> tags; // shown icons; "" for an icon shown with the image it had
        int stars;
    };
    // "1,5" shows the icon for code 1 and an icon for the unknown code 5 keeping the image it had;
    // "2,3,4,1" shows three icons and leaves the fourth code unshown. The text grade "7" lights
    // five stars, while a null code list and the grade "x" show nothing.
    const Case cases[] = {
        {"known and unknown codes", "1,5", 3, {"hui", ""}, 3},
        {"four codes, three icons", "2,3,4,1", "7", {"re", "zhe", "quan"}, 5},
        {"no codes", "", 0, {}, 0},
        {"grade no number", nullptr, "x", {}, 0},
    };
    // One cell is filled with every case in turn, so each pass also checks that prepareForReuse
    // cleared the icons and stars of the one before.
    MyCollectShopCell cell(MyCollectShopCell::Kind::Shop);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cell.prepareForReuse();
        DuzedudaZozaSearchShopsListModel shop;
        shop.Name = "店";
        shop.AvgConsumption = "45";
        shop.ImageIco = c.imageIco;
        shop.Grade = c.grade;
        cell.fill(shop);
        for (std::size_t i = 0; i < cell.shopTagImgViews.size(); ++i) {
            const auto& icon = cell.shopTagImgViews[i];
            // An icon is visible exactly when its index is below the number of expected tags.
            EXPECT_EQ(!icon->isHidden(), i < c.tags.size()) << i;
            if (i < c.tags.size()) {
                // A visible icon with no image compares as "", the expected value for an unknown
                // code.
                EXPECT_EQ(icon->image() ? icon->image()->name() : "", c.tags[i]) << i;
            }
        }
        for (std::size_t i = 0; i < cell.shopGradeImgViews.size(); ++i)
            EXPECT_EQ(cell.shopGradeImgViews[i]->image()->name(),
                      static_cast<int>(i) < c.stars ? "star_highlighted" : "star_normal")
                << i;
        // The shop kind puts "人均:" before the price text.
        EXPECT_EQ(cell.shopAvgLab->text(), "人均:￥45");
        // No address or distance: the labels stay empty.
        EXPECT_EQ(cell.shopAddLab->text(), "");
        EXPECT_EQ(cell.shopDistLab->text(), "");
    }
    DuzedudaZozaSearchShopsListModel near;
    near.Distance = "86";
    near.Address = "西湖路18号";
    // Filled again without prepareForReuse; a distance of "86" reads "< 86米".
    cell.fill(near);
    EXPECT_EQ(cell.shopDistLab->text(), "< 86米");
    EXPECT_EQ(cell.shopAddLab->text(), "西湖路18号");

    MyCollectShopCell goods(MyCollectShopCell::Kind::Goods);
    DuzedudaZozaSearchShopsListModel item;
    item.AvgConsumption = 12.5;
    goods.fill(item);
    // The goods kind shows the price alone, and a numeric 12.5 prints as "12.5".
    EXPECT_EQ(goods.shopAvgLab->text(), "￥12.5");
}

TEST(MyShopsListBOTest, ShopsAndGoodsFillTheShopRecordFromTheirOwnKeys)
{
    const auto shops = MyShopsListBO::getMyShopsListData(nlohmann::json::parse(
        R"([{"Idx":301,"Name":"店","Image":"i","AvgConsumption":"45","Address":"a","Distance":"86","ImageIco":"1","Grade":4,"Url":"u"},7,null])"));
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->Idx, 301);
    EXPECT_EQ(shops[0]->Distance, "86");
    EXPECT_EQ(shops[0]->Grade, 4);
    const auto goods = MyShopsListBO::getMyGoodsListData(nlohmann::json::parse(
        R"([{"SalesPromotion_Idx":1001,"Title":"礼盒","Image":"i","PresentPrice":12.5,"Url":"u","Address":"x"}])"));
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0]->Idx, 1001);
    EXPECT_EQ(goods[0]->Name, "礼盒");
    EXPECT_EQ(goods[0]->AvgConsumption, 12.5);
    EXPECT_TRUE(goods[0]->Address.is_null());
    // An object in place of a list gives no records.
    EXPECT_TRUE(MyShopsListBO::getMyShopsListData(nlohmann::json::object()).empty());
}


TEST_F(FavouritesTest, ArticlePagesAppearHalfASecondAfterTheirReplyAndAFailedPageIsAskedForAgain)
{
    nlohmann::json all = nlohmann::json::array();
    for (int i = 1; i <= 20; ++i)
        all.push_back(article(std::to_string(i), 1, 1, 4, ""));
    app.server().handle("GET", "/webapi/Article/QueryUserCollections", [all](const devserver::RecordedRequest& request) {
        // Page 1 answers items 0 to 14, page 2 items 15 to 19, page 3 or later an empty list; the
        // i >= 0 test also gives a page of 0 or below an empty list.
        const int page = platform::json::intValue(request.queryValue("Page").value_or("1"));
        nlohmann::json items = nlohmann::json::array();
        for (int i = (page - 1) * 15; i >= 0 && i < static_cast<int>(all.size()) && i < page * 15; ++i)
            items.push_back(all[static_cast<std::size_t>(i)]);
        return devserver::Reply{200, nlohmann::json({{"Code", 0}, {"Data", {{"ArticleList", items}}}}).dump()};
    });
    auto favourites = openFavourites();
    auto list = favourites->classesVC;
    ASSERT_EQ(list->defaultModelArray().size(), 15u);

    app.ui().pullUp();
    ASSERT_TRUE(platform::testing::waitForRequests());
    // The overlay stays and the rows wait half a second.
    EXPECT_EQ(app.ui().overlayText(), "努力加载中...");
    // The reply has arrived, but the new rows are not in the model until the delay has passed.
    EXPECT_EQ(list->defaultModelArray().size(), 15u);
    app.ui().wait(MyDefaultViewController::kReplyDelay);
    EXPECT_EQ(list->defaultModelArray().size(), 20u);
    EXPECT_EQ(list->newsTableView->numberOfRowsInSection(0), 20);
    // The page counter has advanced to the page just shown.
    EXPECT_EQ(list->paging()->pageNumber(), 2);

    // A page past the end adds nothing and the counter stays; a failed page steps back.
    app.ui().pullUp();
    settle();
    // Page 3 came back empty and the counter stays at 3; the next pull-up asks for page 4.
    EXPECT_EQ(list->paging()->pageNumber(), 3);
    EXPECT_EQ(list->defaultModelArray().size(), 20u);
    app.server().closeConnection("/webapi/Article/QueryUserCollections");
    app.ui().pullUp();
    settle();
    // The failed page 4 steps the counter back to 3, so the next pull-up asks for page 4 again,
    // and the overlay is taken down.
    EXPECT_EQ(list->paging()->pageNumber(), 3);
    EXPECT_EQ(list->defaultModelArray().size(), 20u);
    EXPECT_EQ(app.ui().overlayText(), "");
}
