/*
 * Drives the mall's goods and shop detail pages inside the launched app. Each test pushes a page
 * onto the signed-in reader's news stack and waits for its web view to finish loading. It then
 * checks how the page rewrites its address, which link commands and outlet links open which
 * screens, what those screens receive, and how sharing, phone links and the shop's comment field
 * behave. SetUp registers one goods page with WebPages, gives the shop path a raw HTML reply, and
 * clears recorded client events so each test reads only its own. Pages are opened through
 * openGoods or openShop, which both use show, and loops call backToRoot between cases so each case
 * starts from the root screen with no sheet open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "local/FoundUpViewController.h"
#include "local/MapViewController.h"
#include "mall/DuzedudaZozaCommentListViewController.h"
#include "mall/DuzedudaZozaCommentViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "news/NavigationView.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/ShareClient.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "user/OrangeCoinSubmitOrdersViewController.h"

using platform::testing::waitFor;
using platform::testing::waitForRequests;

namespace {

// Prefix of the in-app command links: the path names a command (Map, MoreComments, SnapUp,
// GoodsDetail, CallTelephone) and the query carries its arguments.
constexpr const char* kBridge = "quelmora://app.quelmora.local/";
// Reply body for shop 301: its title is read back from the web view in the shop test, and its
// relative link to shop 302 is the one tapped to load a second shop page in place.
constexpr const char* kShopHtml =
    "<html><head><title>霁川山茶油坊</title></head><body><h1>霁川山茶油坊</h1>"
    "<a href=\"/ui/Merchant/DetailRead/302\">隔壁</a></body></html>";

// The launched app with a signed-in reader, on whose news stack the tests push
// goods and shop pages of the stand-in server.
class MallDetailPagesTest : public ::testing::Test {
protected:
    // Order matters: launch and sign-in must come first so the stack and its root exist. The goods
    // address must be known to WebPages before any web view loads it. The event log is cleared
    // last so launch and sign-in events don't count toward a test's analytics or share checks.
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        root = stack->topViewController();
        goodsUrl = app.server().url("/ui/Merchant/DetailRead/1001");
        platform::WebPage page;
        page.title = "霁川山茶油礼盒";
        platform::WebPages::set(goodsUrl, page);
        app.server().setReply("/ui/Merchant/DetailRead/301", 200, kShopHtml, "text/html; charset=utf-8");
        platform::ClientEvents::shared().clear();
    }

    // Goods id and title are fixed at 1001, so the share dictionary and analytics checks expect
    // 1001 whatever url is passed. The marker goes into goodsPUSH, which only the coin-store test
    // varies. Returns once show has seen the load finish.
    std::shared_ptr<DuzedudaZozaGoodsDetailViewController> openGoods(int sourceType, const std::string& url,
                                                                     const std::string& marker = "")
    {
        auto page = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
        page->h5_urlStr = url;
        page->goodsId = "1001";
        page->goodsTitle = "霁川山茶油礼盒";
        page->sourceType = sourceType;
        page->goodsPUSH = marker;
        show(page);
        return page;
    }

    // Uses shop 301, whose HTML reply SetUp installed, so the page's own fetch finds a body.
    std::shared_ptr<DuzedudaZozaShopsDetailViewController> openShop()
    {
        auto page = std::make_shared<DuzedudaZozaShopsDetailViewController>();
        page->h5_urlStr = app.server().url("/ui/Merchant/DetailRead/301");
        page->shopsId = "301";
        page->shopsName = "霁川山茶油坊";
        show(page);
        return page;
    }

    // Pushes without animation and lets the push run for a second. It then polls until the web
    // view has stopped loading and has an address, and waits another half second for work that
    // follows the load. The EXPECT records a failure but does not stop the test.
    void show(const std::shared_ptr<MallDetailPage>& page)
    {
        stack->pushViewController(page, false);
        app.ui().wait(1);
        EXPECT_TRUE(waitFor([&] { return !page->webView()->isLoading() && !page->webView()->url().empty(); }));
        app.ui().wait(0.5);
    }

    // Any action sheet still showing is cancelled by its cancel index before popping, so it does
    // not outlive the page that raised it and leak into the next case.
    void backToRoot()
    {
        if (auto sheet = app.ui().sheet())
            app.ui().answerSheet(sheet->cancelButtonIndex());
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }

    std::shared_ptr<platform::ViewController> top() const { return stack->topViewController(); }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
    std::shared_ptr<platform::ViewController> root;
    // Address of goods 1001 on the harness server, without a query; cases build their variants
    // from it.
    std::string goodsUrl;
};

} // namespace

// A page on the outlet's host gets the token appended, with ? when it has no query and & when it
// has one, e.g. goodsUrl?Type=1&From=2 becomes goodsUrl?Type=1&From=2&Token=T-1. A foreign host is
// loaded as given. In every case the share link keeps the address as given, so the token never
// leaves the app.
TEST_F(MallDetailPagesTest, TheOutletsPagesLoadWithTheTokenAndShareWithoutIt)
{
    struct Case {
        std::string given;
        std::string loaded;
    };
    const Case cases[] = {
        {goodsUrl, goodsUrl + "?Token=T-1"},
        {goodsUrl + "?Type=1&From=2", goodsUrl + "?Type=1&From=2&Token=T-1"},
        {"http://example.com/goods.html?Id=1", "http://example.com/goods.html?Id=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Registers the address without its query so the web view can load it; for a url with no
        // '?', find returns npos and substr keeps the whole string.
        platform::WebPages::set(c.given.substr(0, c.given.find('?')), platform::WebPage{});
        auto page = openGoods(GoodsDetailSourceType::kMallList, c.given);
        EXPECT_EQ(page->h5_urlStr, c.loaded);
        EXPECT_EQ(page->webView()->url(), c.loaded);
        EXPECT_EQ(page->shareLink(), c.given);
        // TypeIndex is the page's goods id and TypeValue is "2" for every case; the share report
        // in the Weibo test posts the same pair.
        EXPECT_EQ(*page->shareDic(), (nlohmann::json{{"TypeIndex", "1001"}, {"TypeValue", "2"}}));
        backToRoot();
    }
    // Only one matching event is needed: the loop ORs over all analytics events, looking for a
    // GoodsRead event whose attributes name goods 1001.
    auto events = platform::ClientEvents::shared().of("analytics");
    bool read = false;
    for (const auto& event : events)
        read = read || (event.call == "event" && event.args["name"] == "GoodsRead" &&
                        event.args["attributes"] == nlohmann::json{{"GoodsRead", "1001"}});
    EXPECT_TRUE(read);
}

TEST_F(MallDetailPagesTest, TheCoinStoresMarkerLeavesOnlyTheBackButton)
{
    // Only the exact marker goodsPUSH strips the coin-store page to its back button. An empty
    // marker or any other text leaves all three buttons, counted as the Button subviews of the
    // navigation view.
    for (const std::string marker : {"goodsPUSH", "", "other"}) {
        SCOPED_TRACE(marker);
        auto page = openGoods(GoodsDetailSourceType::kCoinStore, goodsUrl, marker);
        std::size_t buttons = 0;
        for (const auto& view : page->navigationView()->subviews())
            buttons += std::dynamic_pointer_cast<platform::Button>(view) != nullptr;
        EXPECT_EQ(buttons, marker == "goodsPUSH" ? 1u : 3u);
        backToRoot();
    }
}

TEST_F(MallDetailPagesTest, LinkCommandsOpenTheirScreensOnTheOutletsPagesOnly)
{
    enum Page { Goods, CoinGoods, Shop, ForeignGoods };
    struct Case {
        Page page;
        std::string link;
        bool loads;
        const char* opens;  // nullptr: the page stays on top
    };
    const std::string ui = app.server().url("/ui/");
    // Cases by command: a Map link lacking lat, title and address opens nothing, and MoreComments
    // opens only with type 2. SnapUp opens the coin form on a coin-store page but the mall form on
    // mall goods and shop pages. GoodsDetail opens a goods page from a shop page but nothing from
    // a goods page. Outlet Merchant links are taken over (loads false), except shop 302 on a shop
    // page, which loads in place.
    const Case cases[] = {
        {Goods, std::string(kBridge) + "Map?lng=120.15&lat=30.28&title=%E5%BA%97&address=%E8%A5%BF%E6%B9%96", true,
         "MapViewController"},
        {Goods, std::string(kBridge) + "Map?lng=1", true, nullptr},
        {Goods, std::string(kBridge) + "MoreComments?id=1001&type=2", true, "DuzedudaZozaCommentListViewController"},
        {Goods, std::string(kBridge) + "MoreComments?id=1001&type=9", true, nullptr},
        {CoinGoods, std::string(kBridge) + "SnapUp?id=77", true, "OrangeCoinSubmitOrdersViewController"},
        {Goods, std::string(kBridge) + "SnapUp?id=77", true, "DuzedudaZozaSubmitOrdersViewController"},
        {Shop, std::string(kBridge) + "SnapUp?id=77", true, "DuzedudaZozaSubmitOrdersViewController"},
        {Goods, ui + "Merchant/MerchantIntroduce?Id=301&n=%E5%BA%97", false, "FoundUpViewController"},
        {Goods, ui + "Merchant/MerchantIntroduce?next=Merchant/DetailRead/301", false, "FoundUpViewController"},
        {Goods, ui + "Merchant/ImageUrl?Id=301", false, "FoundUpViewController"},
        {Goods, ui + "Merchant/DetailRead/301?Type=1&Name=%E5%BA%97&Img=a.jpg", false,
         "DuzedudaZozaShopsDetailViewController"},
        {Shop, ui + "Merchant/DetailRead/302", true, nullptr},
        {Shop, ui + "Merchant/ImageUrl?Id=301", false, "FoundUpViewController"},
        {Shop, std::string(kBridge) + "GoodsDetail?Url=" + ui + "Merchant/DetailRead/1002&Title=%E8%8C%B6&Image=t.jpg"
                   "&Price=3&IsCollect=1&Type=1",
         true, "DuzedudaZozaGoodsDetailViewController"},
        {Goods, std::string(kBridge) + "GoodsDetail?Url=" + ui + "Merchant/DetailRead/1002", true, nullptr},
        // Only the outlet's own pages name the mall's pages, and only its pages carry commands.
        {Goods, "http://example.com/Merchant/MerchantIntroduce?Id=1", true, nullptr},
        {ForeignGoods, std::string(kBridge) + "MoreComments?id=1001&type=2", true, nullptr},
        {ForeignGoods, ui + "Merchant/ImageUrl?Id=301", true, nullptr},
    };
    // Registers the foreign goods page so the ForeignGoods cases can load it; on that host every
    // link loads and nothing opens.
    platform::WebPages::set("http://example.com/goods.html", platform::WebPage{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        std::shared_ptr<MallDetailPage> page;
        switch (c.page) {
        case Goods: page = openGoods(GoodsDetailSourceType::kMallList, goodsUrl); break;
        case CoinGoods: page = openGoods(GoodsDetailSourceType::kCoinStore, goodsUrl); break;
        case Shop: page = openShop(); break;
        case ForeignGoods: page = openGoods(GoodsDetailSourceType::kMallList, "http://example.com/goods.html"); break;
        }
        // Called directly as a clicked link, so the return value is what the web view would be
        // told. A second's wait lets a pushed screen reach the top before it is compared.
        EXPECT_EQ(page->shouldStartLoad(*page->webView(), c.link, platform::WebNavigationType::LinkClicked), c.loads);
        app.ui().wait(1);
        EXPECT_EQ(top()->className(), c.opens ? c.opens : page->className());
        backToRoot();
    }
}

TEST_F(MallDetailPagesTest, OpenedScreensGetWhatTheLinkCarries)
{
    const std::string ui = app.server().url("/ui/");
    auto goods = openGoods(GoodsDetailSourceType::kMallList, goodsUrl);

    // lat and lng land in the coordinate as {30.28, 120.15}, latitude first; title and address
    // arrive percent-decoded.
    goods->htmlClicked(std::string(kBridge) + "Map?lng=120.15&lat=30.28&title=%E5%BA%97&address=%E8%A5%BF%E6%B9%96");
    auto map = std::dynamic_pointer_cast<MapViewController>(top());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->currentCoordinate, (platform::Coordinate{30.28, 120.15}));
    EXPECT_EQ(map->shopTitle, "店");
    EXPECT_EQ(map->shopAddr, "西湖");
    stack->popViewControllerAnimated(false);
    // Coordinates that are not numbers give {0, 0}; the map still opens.
    goods->htmlClicked(std::string(kBridge) + "Map?lng=east&lat=north&title=a&address=b");
    map = std::dynamic_pointer_cast<MapViewController>(top());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->currentCoordinate, (platform::Coordinate{0, 0}));
    stack->popViewControllerAnimated(false);

    // The comment list receives the id exactly as the link had it, still percent-escaped, unlike
    // the map's decoded text.
    goods->htmlClicked(std::string(kBridge) + "MoreComments?id=10%2601&type=2");
    auto reviews = std::dynamic_pointer_cast<DuzedudaZozaCommentListViewController>(top());
    ASSERT_TRUE(reviews);
    EXPECT_EQ(reviews->saleId, "10%2601");
    EXPECT_EQ(reviews->type, "2");
    stack->popViewControllerAnimated(false);

    // The introduce screen gets a fixed title, and its address is the link with the name decoded
    // but otherwise unchanged.
    goods->htmlClicked(ui + "Merchant/MerchantIntroduce?Id=301&n=%E7%AE%80");
    auto titled = std::dynamic_pointer_cast<FoundUpViewController>(top());
    ASSERT_TRUE(titled);
    EXPECT_EQ(titled->titleStr, "简  介");
    EXPECT_EQ(titled->urlStr, ui + "Merchant/MerchantIntroduce?Id=301&n=简");
    stack->popViewControllerAnimated(false);

    // The shop id comes from the path and the name and image from the query. The new page's
    // address keeps only Type and gains the token, dropping Name and Img.
    goods->htmlClicked(ui + "Merchant/DetailRead/301?Type=1&Name=%E5%BA%97&Img=a.jpg");
    auto shop = std::dynamic_pointer_cast<DuzedudaZozaShopsDetailViewController>(top());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->shopsId, "301");
    EXPECT_EQ(shop->shopsName, "店");
    EXPECT_EQ(shop->shopsImg, "a.jpg");
    EXPECT_EQ(shop->h5_urlStr, ui + "Merchant/DetailRead/301?Type=1&Token=T-1");
    stack->popViewControllerAnimated(false);
    // With Type as the only query value, the shop still gets id 301 from the path but its address
    // stays empty.
    goods->htmlClicked(ui + "Merchant/DetailRead/301?Type=1");
    shop = std::dynamic_pointer_cast<DuzedudaZozaShopsDetailViewController>(top());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->shopsId, "301");
    EXPECT_EQ(shop->h5_urlStr, "");
    backToRoot();

    auto shopPage = openShop();
    // The goods id is the last path segment of Url (1002), and the page is treated as a mall-list
    // goods page even though the link came from a shop.
    shopPage->htmlClicked(std::string(kBridge) + "GoodsDetail?Url=" + ui +
                          "Merchant/DetailRead/1002&Title=%E8%8C%B6&Image=t.jpg&Price=3&IsCollect=1&Type=1");
    auto next = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(top());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->goodsId, "1002");
    EXPECT_EQ(next->goodsTitle, "茶");
    EXPECT_EQ(next->goodsImg, "t.jpg");
    EXPECT_EQ(next->isCollect, "1");
    EXPECT_EQ(next->sourceType, GoodsDetailSourceType::kMallList);
    backToRoot();

    auto coin = openGoods(GoodsDetailSourceType::kCoinStore, goodsUrl);
    // On a coin-store page SnapUp opens the coin order form with the id from the query.
    coin->htmlClicked(std::string(kBridge) + "SnapUp?id=77");
    auto form = std::dynamic_pointer_cast<OrangeCoinSubmitOrdersViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->goodsId(), "77");
}

// After the web view has followed a link to another page, leaving for the map and coming back
// makes the goods page go back one page, to its tokened address. The navigation bar, shown while
// the map is on top, is hidden again.
TEST_F(MallDetailPagesTest, TheGoodsPageWalksBackOnePageWhenItIsLeft)
{
    const std::string other = app.server().url("/ui/Merchant/Spec.html");
    platform::WebPages::set(other, platform::WebPage{});
    auto page = openGoods(GoodsDetailSourceType::kMallList, goodsUrl);
    EXPECT_TRUE(page->webView()->tapLink(other));
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    EXPECT_EQ(page->webView()->url(), other);
    // The map covers the page; coming back shows the page before.
    page->htmlClicked(std::string(kBridge) + "Map?lng=1&lat=2&title=a&address=b");
    app.ui().wait(1);
    ASSERT_EQ(top()->className(), "MapViewController");
    EXPECT_FALSE(stack->isNavigationBarHidden());
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    EXPECT_EQ(page->webView()->url(), goodsUrl + "?Token=T-1");
    EXPECT_TRUE(stack->isNavigationBarHidden());
}

TEST_F(MallDetailPagesTest, APhoneLinkOffersItsNumbersAndCallsTheChosenOne)
{
    auto page = openGoods(GoodsDetailSourceType::kMallList, goodsUrl);
    // The tel value is split at commas and each number is percent-decoded with its spaces removed,
    // so 138%200013%208000 is offered as 13800138000. The sheet's last title cancels. Choosing a
    // number opens it as a tel: URL; cancelling opens nothing.
    EXPECT_TRUE(page->htmlClicked(std::string(kBridge) + "CallTelephone?tel=0571-88886666,138%200013%208000"));
    auto sheet = app.ui().sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"0571-88886666", "13800138000", "取消"}));
    app.ui().answerSheet("取消");
    EXPECT_TRUE(platform::Application::shared().openedURLs().empty());

    page->htmlClicked(std::string(kBridge) + "CallTelephone?tel=0571-88886666,138%200013%208000");
    app.ui().answerSheet("13800138000");
    EXPECT_EQ(platform::Application::shared().openedURLs(), (std::vector<std::string>{"tel:13800138000"}));

    // A link without a number offers nothing.
    page->htmlClicked(std::string(kBridge) + "CallTelephone?tel=;;");
    EXPECT_FALSE(app.ui().sheet());
}

TEST_F(MallDetailPagesTest, AWeiboShareIsReportedWithItsShareType)
{
    // The address carries Type=1 so the check can see that the share editor gets the address as
    // given while the loaded address also has the token.
    auto page = openGoods(GoodsDetailSourceType::kMallList, goodsUrl + "?Type=1");
    page->shareAction();
    ASSERT_TRUE(app.ui().tap("新浪微博"));
    auto editors = platform::ClientEvents::shared().of("share");
    ASSERT_FALSE(editors.empty());
    EXPECT_EQ(editors.back().call, "openEditor");
    EXPECT_NE(editors.back().args.dump().find(goodsUrl + "?Type=1"), std::string::npos) << editors.back().args.dump();
    EXPECT_EQ(editors.back().args.dump().find("T-1"), std::string::npos) << "the share never carries the token";
    // A 200 answer from the share client counts as done: one toast shows and one PostShare report
    // is sent with the page's share dictionary and ShareType 4 for this share target.
    ASSERT_TRUE(platform::ShareClient::shared().answer(200));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(app.ui().toastText(), "分享成功");
    auto reports = app.server().requestsTo("/webapi/Article/PostShare");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].formValue("TypeIndex"), "1001");
    EXPECT_EQ(reports[0].formValue("TypeValue"), "2");
    EXPECT_EQ(reports[0].formValue("ShareType"), "4");

    // The wait lets the first toast go before the second share, so the toast text read next
    // belongs to the second answer.
    app.ui().wait(2);
    page->shareAction();
    ASSERT_TRUE(app.ui().tap("新浪微博"));
    // Answer 5052 gives a different toast and sends no report, so the report count stays at one.
    ASSERT_TRUE(platform::ShareClient::shared().answer(5052));
    app.ui().wait(0.1);
    EXPECT_EQ(app.ui().toastText(), "分享取消");
    EXPECT_EQ(app.server().requestsTo("/webapi/Article/PostShare").size(), 1u);
}

TEST_F(MallDetailPagesTest, TheShopsCommentFieldFollowsTheEndOfItsPageAndOpensTheReviewForm)
{
    // The page fetched its HTML once itself and handed it to the web view, so the web view's
    // address is the tokened one while the server saw one plain request.
    auto page = openShop();
    // The HTML was fetched by the page and handed to the web view with its address as the base.
    EXPECT_EQ(app.server().requestCount("/ui/Merchant/DetailRead/301"), 1u);
    EXPECT_EQ(page->webView()->url(), app.server().url("/ui/Merchant/DetailRead/301?Token=T-1"));
    EXPECT_EQ(page->webView()->page().title, "霁川山茶油坊");
    EXPECT_FALSE(page->webView()->scalesPageToFit());

    // A shop's own page loads in place, and the field moves to the end of it.
    platform::WebPage next;
    // With the next page 300 high, the field sits at 314: page height plus 14, the same rule
    // checked against h5_height below.
    next.offsetHeight = 300;
    platform::WebPages::set(app.server().url("/ui/Merchant/DetailRead/302"), next);
    EXPECT_TRUE(page->webView()->tapLink("/ui/Merchant/DetailRead/302"));
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    app.ui().wait(0.5);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(page->commentTextField()->frame().y, 314);
    // goBack returns to shop 301, and the field is measured again against that page's height.
    page->webView()->goBack();
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    app.ui().wait(0.5);

    auto field = page->commentTextField();
    ASSERT_TRUE(field->superview());
    EXPECT_EQ(field->superview(), page->view());
    EXPECT_EQ(field->frame().y, page->h5_height + 14);
    EXPECT_EQ(field->placeholder(), "输入评论的内容");
    // Scrolling the web view by 100 moves the field up by 100, so it stays at the end of the
    // content rather than fixed on screen.
    const double resting = field->frame().y;
    page->webView()->scrollView()->setContentOffset({0, 100});
    EXPECT_EQ(field->frame().y, resting - 100);

    // Tapping the field opens the review form for shop 301 with comment type 1 and the shop's
    // name, and leaves the field empty and not editing.
    ASSERT_TRUE(app.ui().tap(field));
    app.ui().wait(1);
    auto form = std::dynamic_pointer_cast<DuzedudaZozaCommentViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->commentID, "301");
    EXPECT_EQ(form->commentType, "1");
    EXPECT_EQ(form->shopsName, "霁川山茶油坊");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFirstResponder());
}
