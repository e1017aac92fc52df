/*
 * Checks how PageLinkCommand sorts a link tapped in a web page into one of its command kinds, and
 * how it reads the values each kind of link carries. It also checks how ArticleReadLink turns an
 * article link into a news record. Before each test the fixture sets the bridge host and the two
 * server base addresses through Settings overrides, and it resets them after, so every expected
 * host, port and path below follows from those three values. match takes a link and the kinds a
 * screen accepts, in that screen's order, and gives Other when none fits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NewsListVO.h"
#include "news/ArticleReadLink.h"
#include "news/PageLinkCommand.h"
#include "platform/foundation/Settings.h"

using Kind = PageLinkCommand::Kind;

namespace {

// Every kind, in the order the table of commands lists them.
constexpr std::initializer_list<Kind> kEveryKind = {
    Kind::CommentList, Kind::VoteCheck,     Kind::LoginCheck, Kind::CheckLogin,   Kind::ArticleRead,
    Kind::FullScreen,  Kind::Close,         Kind::Map,        Kind::CallTelephone, Kind::SnapUp,
    Kind::MoreComments, Kind::GoodsDetail, Kind::MerchantIntroduce, Kind::MerchantImages, Kind::ShopPage,
    Kind::JumpToIntegralIndex};

class PageLinkCommandTest : public ::testing::Test {
protected:
    // The cases depend on these values. The UI base ends with a slash, and the expected article
    // links carry "ui//" after the host. A link with a single slash there is Other.
    void SetUp() override
    {
        platform::Settings::setOverrides({{"WebBridgeHost", "app.quelmora.local"},
                                          {"CmsUiBaseUrl", "http://127.0.0.1:8080/ui/"},
                                          {"CmsSiteBaseUrl", "http://127.0.0.1:8080/site"}});
    }
    // Resetting here keeps these overrides from reaching any later test.
    void TearDown() override { platform::Settings::reset(); }
};

} // namespace

// Each link is matched alone, with every kind allowed.
TEST_F(PageLinkCommandTest, RecognisesEveryCommandByItsForm)
{
    struct Case {
        const char* link;
        Kind kind;
    };
    // Host matching ignores case, as the upper-case bridge host shows. A link must name the bridge
    // host as its whole host, so a longer host or one behind "user@" gives Other. Each command
    // also needs its own scheme, path and query form: a bare root with a query, CheckLogin with a
    // query, or Map over http gives Other.
    const Case cases[] = {
        {"http://app.quelmora.local/", Kind::CommentList},
        {"http://APP.quelmora.local/", Kind::CommentList},
        {"http://vote/", Kind::VoteCheck},
        {"http://127.0.0.1:8080/vote/Check?IsLogin", Kind::LoginCheck},
        {"quelmora://app.quelmora.local/CheckLogin", Kind::CheckLogin},
        {"http://127.0.0.1:8080/ui//Article/ArticleRead/2003?a=4&b=1", Kind::ArticleRead},
        {"http://127.0.0.1:8080/ui/Page/Live.html?isfullscreen=true", Kind::FullScreen},
        {"http://127.0.0.1:8080/ui/Page/Live.html#/allReply", Kind::Close},
        {"quelmora://app.quelmora.local/Map?lng=1&lat=2&t=a&d=b", Kind::Map},
        {"quelmora://app.quelmora.local/CallTelephone?tel=1,2", Kind::CallTelephone},
        {"quelmora://app.quelmora.local/SnapUp?id=5", Kind::SnapUp},
        {"quelmora://app.quelmora.local/MoreComments?id=5&type=2", Kind::MoreComments},
        {"quelmora://app.quelmora.local/GoodsDetail?Url=x", Kind::GoodsDetail},
        {"http://127.0.0.1:8080/Merchant/MerchantIntroduce?id=1", Kind::MerchantIntroduce},
        {"http://127.0.0.1:8080/Merchant/ImageUrl?id=1", Kind::MerchantImages},
        {"http://127.0.0.1:8080/Merchant/DetailRead/7?x=1", Kind::ShopPage},
        // The mall's pages are the outlet's own, named by their path.
        {"http://example.com/Merchant/DetailRead/7?x=1", Kind::Other},
        {"http://127.0.0.1:8080/Shop?next=Merchant/DetailRead/7", Kind::Other},
        {"http://127.0.0.1:8080/x#Merchant/MerchantIntroduce", Kind::Other},
        {"quelmora://JumpToIntegralIndex", Kind::JumpToIntegralIndex},
        {"http://127.0.0.1:8080/ui/Page/Topic.html", Kind::Other},
        // A command names the bridge host itself, not a text that merely holds it.
        {"http://app.quelmora.local.example.com/", Kind::Other},
        {"http://evil.example.com@app.quelmora.local/", Kind::Other},
        {"http://app.quelmora.local/other", Kind::Other},
        {"http://app.quelmora.local/?x=1", Kind::Other},
        {"quelmora://example.com/CheckLogin", Kind::Other},
        {"quelmora://app.quelmora.local/CheckLogin?x=1", Kind::Other},
        {"http://app.quelmora.local/Map?lng=1&lat=2", Kind::Other},
        {"quelmora://example.com/Map?lng=1&lat=2", Kind::Other},
        {"http://vote/x", Kind::Other},
        // An article link on another host, or without the page server's path, is a plain link.
        {"http://example.com/ui//Article/ArticleRead/2003?a=4", Kind::Other},
        {"http://127.0.0.1:8081/ui//Article/ArticleRead/2003?a=4", Kind::Other},
        {"http://127.0.0.1:8080/ui/Article/ArticleRead/2003?a=4", Kind::Other},
        {"", Kind::Other},
        {"not a link", Kind::Other},
    };
    for (const Case& c : cases) {
        // Puts the failing link into the failure message.
        SCOPED_TRACE(c.link);
        EXPECT_EQ(PageLinkCommand::match(c.link, kEveryKind), c.kind);
    }
    // Each screen gives its own order: a full-screen link that also closes is
    // what the first kind asked for says.
    const std::string both = "http://h/p?isfullscreen=true#/allReply";
    // Both kinds fit this link, so the kind listed first wins: Close before FullScreen gives
    // Close.
    EXPECT_EQ(PageLinkCommand::match(both, {Kind::Close, Kind::FullScreen}), Kind::Close);
    EXPECT_EQ(PageLinkCommand::match(both, {Kind::FullScreen, Kind::Close}), Kind::FullScreen);
    // The vote link, a link whose path is IsLogin on any host, and the bridge CheckLogin link each
    // count as a token check. The bare bridge root, which is CommentList, does not.
    EXPECT_TRUE(PageLinkCommand::isTokenCheck("http://vote/"));
    EXPECT_TRUE(PageLinkCommand::isTokenCheck("http://x/IsLogin"));
    EXPECT_TRUE(PageLinkCommand::isTokenCheck("quelmora://app.quelmora.local/CheckLogin"));
    EXPECT_FALSE(PageLinkCommand::isTokenCheck("http://app.quelmora.local/"));
}

TEST_F(PageLinkCommandTest, ValueReadersTakeOnlyTheValuesPresent)
{
    // Longitude and latitude are both required, as the failing cases below show. Title and address
    // are optional and come back empty when absent. The address runs to the end of the link, so
    // the trailing "&x" stays in it.
    auto place = PageLinkCommand::mapPlace(
        "quelmora://app.quelmora.local/Map?lng=121.55&lat=29.87&title=%E6%BB%A8%E6%B1%9F&address=%E9%9C%81%E5%B7%9D%E5%B8%82&x");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->longitude, "121.55");
    EXPECT_EQ(place->latitude, "29.87");
    // The map decodes its texts once; the reader hands them on as given.
    EXPECT_EQ(place->title, "%E6%BB%A8%E6%B1%9F");
    EXPECT_EQ(place->address, "%E9%9C%81%E5%B7%9D%E5%B8%82&x");
    auto bare = PageLinkCommand::mapPlace("quelmora://app.quelmora.local/Map?lng=1&lat=2");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->title, "");
    EXPECT_EQ(bare->address, "");
    EXPECT_FALSE(PageLinkCommand::mapPlace("quelmora://app.quelmora.local/Map?lng=1"));
    EXPECT_FALSE(PageLinkCommand::mapPlace("quelmora://app.quelmora.local/Map"));

    // The tel value is split on commas and empty pieces are dropped. Its value stops at the first
    // "&", which drops "&x=1".
    EXPECT_EQ(PageLinkCommand::telephoneNumbers("quelmora://app.quelmora.local/CallTelephone?tel=0574-1,,138&x=1"),
              (std::vector<std::string>{"0574-1", "138"}));
    // Only what can be dialled reaches a call.
    EXPECT_EQ(PageLinkCommand::telephoneNumbers(
                  "quelmora://app.quelmora.local/CallTelephone?tel=+86 571 8888;ext=9,%2A%23,abc"),
              (std::vector<std::string>{"+865718888"}));
    // A link with no tel value gives an empty list rather than failing.
    EXPECT_TRUE(PageLinkCommand::telephoneNumbers("quelmora://app.quelmora.local/CallTelephone").empty());

    EXPECT_EQ(PageLinkCommand::snapUpGoodsId("quelmora://app.quelmora.local/SnapUp?id=55"), "55");
    // The id runs up to the next "=", not to "&", so a second parameter leaves "55&n".
    EXPECT_EQ(PageLinkCommand::snapUpGoodsId("quelmora://app.quelmora.local/SnapUp?id=55&n=2"), "55&n");
    EXPECT_FALSE(PageLinkCommand::snapUpGoodsId("quelmora://app.quelmora.local/SnapUp"));

    auto comments = PageLinkCommand::moreComments("quelmora://app.quelmora.local/MoreComments?id=9&type=2");
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->objectId, "9");
    EXPECT_EQ(comments->typeValue, "2");
    // An id without a type is refused.
    EXPECT_FALSE(PageLinkCommand::moreComments("quelmora://app.quelmora.local/MoreComments?id=9"));
    // Only shops ("1") and goods ("2") have reviews.
    EXPECT_FALSE(PageLinkCommand::moreComments("quelmora://app.quelmora.local/MoreComments?id=9&type=2&x"));
    EXPECT_FALSE(PageLinkCommand::moreComments("quelmora://app.quelmora.local/MoreComments?id=9&type=4"));

    // The six values are read in order. Url and title are percent-decoded, and favourite is the
    // fifth value ("f=1"). The goods id is the number after DetailRead/ in the decoded Url.
    auto goods = PageLinkCommand::goodsDetail(
        "quelmora://app.quelmora.local/GoodsDetail?Url=http%3A%2F%2Fh%2FMerchant%2FDetailRead%2F77&t=%E7%B1%B3&i=p.jpg&x=1&f=1&z=0");
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->url, "http://h/Merchant/DetailRead/77");
    EXPECT_EQ(goods->title, "米");
    EXPECT_EQ(goods->image, "p.jpg");
    EXPECT_EQ(goods->favourite, "1");
    EXPECT_EQ(goods->goodsId, "77");
    // With only two values, the id still comes from the link, but url and title stay empty.
    auto few = PageLinkCommand::goodsDetail("quelmora://app.quelmora.local/GoodsDetail?Url=http://h/Merchant/DetailRead/8&t=a");
    ASSERT_TRUE(few);
    EXPECT_EQ(few->goodsId, "8");
    EXPECT_EQ(few->url, "");
    EXPECT_EQ(few->title, "");
    // There is no DetailRead/ number here, so no record is made.
    EXPECT_FALSE(PageLinkCommand::goodsDetail("quelmora://app.quelmora.local/GoodsDetail?a=1&b=2&c=3&d=4&e=5&f=6"));

    // The url is the link up to its first "&", the name is decoded from the second value, the
    // image is taken from the third, and the shop id follows DetailRead/ wherever it stands.
    auto shop = PageLinkCommand::shopPage("http://h/Shop?u=http://h/Merchant/DetailRead/7&n=%E5%BA%97&i=s.jpg");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->url, "http://h/Shop?u=http://h/Merchant/DetailRead/7");
    EXPECT_EQ(shop->name, "店");
    EXPECT_EQ(shop->image, "s.jpg");
    EXPECT_EQ(shop->shopId, "7");
    // The shop id may stand before the query; with fewer items the page still
    // opens, with its address, name and image empty.
    auto direct = PageLinkCommand::shopPage("http://h/ui/Merchant/DetailRead/301?Type=1&Name=%E5%BA%97&Img=s.jpg");
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->shopId, "301");
    EXPECT_EQ(direct->url, "http://h/ui/Merchant/DetailRead/301?Type=1");
    EXPECT_EQ(direct->name, "店");
    auto shortShop = PageLinkCommand::shopPage("http://h/Shop?u=http://h/Merchant/DetailRead/7&n=a");
    ASSERT_TRUE(shortShop);
    EXPECT_EQ(shortShop->shopId, "7");
    EXPECT_EQ(shortShop->url, "");
    EXPECT_EQ(shortShop->name, "");
    // DetailRead/ followed by no digits gives no shop id, so no record is made.
    EXPECT_FALSE(PageLinkCommand::shopPage("http://h/Merchant/DetailRead/?n=a&i=b"));

    // mallPage percent-decodes the link; here "%E7%AE%80" becomes "简".
    EXPECT_EQ(PageLinkCommand::mallPage("http://h/Merchant/MerchantIntroduce?t=%E7%AE%80"), "http://h/Merchant/MerchantIntroduce?t=简");
}

TEST_F(PageLinkCommandTest, AnArticleLinkReadsIntoAnArticleRecord)
{
    // The prefix is built from the overridden UI base.
    std::string prefix = ArticleReadLink::prefix();
    EXPECT_EQ(prefix, "http://127.0.0.1:8080/ui//Article/ArticleRead/");
    // Values are read by position, and the text before each "=" is ignored. In order they are type
    // value, media type, image path, title, description, two skipped values, comment count and
    // zambia count. The image path is joined to the site base, and the title is decoded. newsUrl
    // is the prefix plus the id, without the query.
    auto record = ArticleReadLink::read(prefix + "2003?tv=4&mt=1&img=/upload/a.jpg&t=%E5%9F%8E%E8%A5%BF&d=desc&x=5&y=6&c=12&z=30");
    EXPECT_EQ(record->newsUrl, prefix + "2003");
    EXPECT_EQ(record->newsID, "2003");
    EXPECT_EQ(record->newsTypeValue, "4");
    EXPECT_EQ(record->newsMediaType, "1");
    EXPECT_EQ(record->newsType, "1");
    EXPECT_EQ(record->newsImgSrcUrl, "http://127.0.0.1:8080/site/upload/a.jpg");
    EXPECT_EQ(record->newsTitle, "城西");
    EXPECT_EQ(record->newsDescription, "desc");
    EXPECT_EQ(record->newsCommentCount, "12");
    EXPECT_EQ(record->newsZambiaCount, "30");

    // Fewer values leave the rest empty; a piece without "=" is read whole.
    auto short_ = ArticleReadLink::read(prefix + "9?4&2");
    EXPECT_EQ(short_->newsID, "9");
    EXPECT_EQ(short_->newsTypeValue, "4");
    EXPECT_EQ(short_->newsMediaType, "2");
    EXPECT_EQ(short_->newsImgSrcUrl, "");
    EXPECT_EQ(short_->newsTitle, "");
    EXPECT_EQ(short_->newsZambiaCount, "");
    // With no query, only the id and url are set.
    auto none = ArticleReadLink::read(prefix + "9");
    EXPECT_EQ(none->newsID, "9");
    EXPECT_EQ(none->newsTypeValue, "");
}
