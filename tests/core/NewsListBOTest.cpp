/*
 * Checks how NewsListBO turns CMS replies into NewsListVO records. Each article object fills its
 * fields as text. Picture and tag paths get the CmsSiteBaseUrl prefix, and the post time loses its
 * "T" and its fraction. The list readers work from the reply text: ArticleList and TopArticle give
 * one record per object element, and any other shape gives none. One test holds the text readers
 * equal to record filling of the parsed value, including where the JSON parser refuses input. The
 * topic banner and the launch advert read their own subsets of fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ContentRefDic.h"
#include "core/NewsListBO.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"

namespace {

// The prefix that the parser puts before every picture and tag path. SetUp sets it as
// CmsSiteBaseUrl.
const std::string kSite = "http://site.test";

class NewsListBOTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Settings::setOverrides({{"CmsSiteBaseUrl", kSite}}); }
    void TearDown() override { platform::Settings::reset(); }

    // Fills one record for each element of an array that is already parsed.
    std::vector<std::shared_ptr<NewsListVO>> articles(const nlohmann::json& items) const
    {
        return NewsListBO().getNewsDetailsData(items);
    }
};

} // namespace

TEST_F(NewsListBOTest, FillsEveryFieldOfAnArticle)
{
    auto records = articles(nlohmann::json::parse(R"([{
        "Id": 1234, "ImgSrcs": "/a.jpg,/b.jpg, /c.jpg", "TypeValue": 4, "ImgSrc": "/m.jpg", "Title": "标题",
        "Description": "摘要", "Type": -8, "Url": "http://page.test/1234", "Tag": "/tag.png", "MediaType": "8",
        "CommentCount": 12, "ZambiaCount": "3", "ParentClassName": "本地", "IsShowSummary": 1,
        "PostDateTime": "2016-03-08T09:30:12.347", "IsShowPostDateTime": true, "LiveStatus": 2, "ParNum": 88,
        "LiveStartTime": "2016-03-08 09:30:12", "WaitMilliseconds": 3000}])"));
    ASSERT_EQ(records.size(), 1u);
    const NewsListVO& vo = *records[0];
    EXPECT_EQ(vo.newsID, "1234");
    // ImgSrcs is split on commas only, so the space before /c.jpg survives into the third URL.
    EXPECT_EQ(vo.newsImgUrl, (std::vector<std::string>{kSite + "/a.jpg", kSite + "/b.jpg", kSite + " /c.jpg"}));
    EXPECT_EQ(vo.newsTypeValue, "4");
    EXPECT_EQ(vo.newsImgSrcUrl, kSite + "/m.jpg");
    EXPECT_EQ(vo.newsTitle, "标题");
    EXPECT_EQ(vo.newsDescription, "摘要");
    EXPECT_EQ(vo.newsType, "-8");
    EXPECT_EQ(vo.newsUrl, "http://page.test/1234");
    EXPECT_EQ(vo.newsTag, kSite + "/tag.png");
    EXPECT_EQ(vo.newsMediaType, "8");
    EXPECT_EQ(vo.newsCommentCount, "12");
    EXPECT_EQ(vo.newsZambiaCount, "3");
    EXPECT_EQ(vo.newsParentClassName, "本地");
    EXPECT_EQ(vo.newsIsShowSummary, "1");
    // The "T" separator becomes a space and the fraction .347 is dropped.
    EXPECT_EQ(vo.newsReleasTime, "2016-03-08 09:30:12");
    // newsPostDateTime holds the IsShowPostDateTime flag, with true as "1". It does not hold the
    // post time.
    EXPECT_EQ(vo.newsPostDateTime, "1");
    EXPECT_EQ(vo.newsLiveStatus, "2");
    EXPECT_EQ(vo.newsLiveParNum, "88");
    EXPECT_EQ(vo.newsLiveStartTime, "2016-03-08 09:30:12");
    // Only the launch advert reads the waiting time.
    EXPECT_EQ(vo.newsWaitMilliseconds, "");
    // forArticle builds its reference from the record's id and type value.
    EXPECT_EQ(ContentRefDic::forArticle(vo), (nlohmann::json{{"TypeIndex", "1234"}, {"TypeValue", "4"}}));
}

TEST_F(NewsListBOTest, MissingAndNullKeys)
{
    // A missing key and a null value must give the same empty fields.
    for (const char* item : {"{}", R"({"Id": null, "ImgSrcs": null, "ImgSrc": null, "Tag": null, "Title": null,
                                      "PostDateTime": null, "LiveStartTime": null})"}) {
        auto records = articles(nlohmann::json::array({nlohmann::json::parse(item)}));
        ASSERT_EQ(records.size(), 1u) << item;
        const NewsListVO& vo = *records[0];
        EXPECT_EQ(vo.newsID, "") << item;
        EXPECT_TRUE(vo.newsImgUrl.empty()) << item;
        // A missing picture path is an empty one: the bare prefix, which rows show as no picture.
        EXPECT_EQ(vo.newsImgSrcUrl, kSite) << item;
        EXPECT_EQ(vo.newsTag, kSite) << item;
        EXPECT_EQ(vo.newsTitle, "") << item;
        EXPECT_EQ(vo.newsReleasTime, "") << item;
        EXPECT_EQ(vo.newsLiveStartTime, "") << item;
    }
    auto empty = articles(nlohmann::json::parse(R"([{"ImgSrcs": ""}])"));
    // An empty ImgSrcs is not an empty list. Splitting "" yields one empty path, and so one bare
    // prefix.
    EXPECT_EQ(empty[0]->newsImgUrl, std::vector<std::string>{kSite});
}

TEST_F(NewsListBOTest, ListRepliesOfEveryShape)
{
    const std::string reply = R"({
        "TopArticle": [{"Id": 1, "Title": "头条"}],
        "ArticleList": [{"Id": 2}, {"Id": 3}, "stray", null]})";
    NewsListBO parser;
    auto top = parser.getNewsTopArticleData(reply);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->newsTitle, "头条");
    auto rows = parser.getNewsArticleListData(reply);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->newsID, "3");

    // These cover an empty list, an object and a string in place of arrays, a top-level array,
    // non-JSON text, empty text and a JSON null.
    for (const char* bad : {R"({"ArticleList": []})", R"({"ArticleList": {"Id": 2}, "TopArticle": "x"})", "[]",
                            "<html>", "", "null"}) {
        EXPECT_TRUE(parser.getNewsArticleListData(bad).empty()) << bad;
        EXPECT_TRUE(parser.getNewsTopArticleData(bad).empty()) << bad;
    }

    auto favourites = parser.getCollectNewsArticleListData(nlohmann::json::parse(R"({"ArticleList": [{"Id": 9}]})"));
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites[0]->newsID, "9");
    // A null value gives no favourites rather than failing.
    EXPECT_TRUE(parser.getCollectNewsArticleListData(nullptr).empty());
}

TEST_F(NewsListBOTest, ReadingTheReplyTextGivesWhatTheParsedValueGives)
{
    // The list parsers read the text directly; they must agree with the
    // record filling of the parsed value under the same key.
    const char* replies[] = {
        R"({"ArticleList": [{"Id": 1, "Title": {"nested": [1]}, "ImgSrcs": ["a"], "Tag": 2.5, "MediaType": true}]})",
        R"({"ArticleList": [[{"Id": 1}], {"Id": 2, "Extra": {"Id": 3}}, null, 4]})",
        R"({"ArticleList": [{"Id": 1}], "ArticleList": [{"Id": 2}]})",
        R"({"ArticleList": [{"Id": 1}], "ArticleList": 5})",
        R"({"Other": {"ArticleList": [{"Id": 1}]}, "ArticleList": [{"ImgSrcs": "", "ImgSrc": null}]})",
        R"({"ArticleList": [{"Id": -12, "CommentCount": 18446744073709551615, "PostDateTime": "T.T"}]})",
        R"({"ArticleList": [{"Id": 1}]} trailing)",
        R"([{"ArticleList": [{"Id": 1}]}])",
        R"({"ArticleList": [{"Id": 1})",
        R"({"ArticleList": [{"Title": "中文", "Url": "a"b"}]})",
    };
    // The replies cover wrong-typed fields, nested arrays and stray elements, duplicate keys, an
    // ArticleList nested inside another object, an overflowing number, trailing text, a top-level
    // array, cut-off text and an unescaped quote.
    NewsListBO parser;
    auto agree = [&](const std::string& reply) {
        // When the text does not parse, the expected side falls back to null, which is the
        // baseline the text reader must match.
        auto parsed = platform::json::parse(reply).value_or(nullptr);
        auto expected = parser.getNewsDetailsData(platform::json::member(parsed, "ArticleList"));
        auto actual = parser.getNewsArticleListData(reply);
        EXPECT_EQ(actual.size(), expected.size()) << reply.substr(0, 200);
        for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
            EXPECT_EQ(*actual[i], *expected[i]) << reply << " #" << i;
        return actual.size();
    };
    for (const char* reply : replies)
        agree(reply);

    // What the parser refuses gives no records either: nesting past its
    // limit (the reply object is the first level), and a NUL byte anywhere.
    using namespace std::string_literals;
    auto nested = [](int levels) {
        // For levels = 3 the Deep value is [[[]]], so counting the reply object the text nests
        // four levels deep.
        return R"({"ArticleList": [{"Id": 1}], "Deep": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
    };
    struct Case {
        std::string reply;
        std::size_t records;
    };
    const Case cases[] = {
        {nested(platform::json::kMaxDepth - 1), 1},
        {nested(platform::json::kMaxDepth), 0},
        {nested(5000), 0},
        {nested(100000), 0},
        {R"({"ArticleList": [{"Id": 1}]})" "\0 junk"s, 0},
        {R"({"ArticleList": [{"Id": 1, "Title": "a)" "\0" R"(b"}]})"s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.size());
        EXPECT_EQ(agree(c.reply), c.records);
    }
}

TEST_F(NewsListBOTest, TopicBanner)
{
    NewsListBO parser;
    // The banner reads Id, BigImg and Description from SubjectArticle. Title is left empty even
    // when it is sent.
    auto subject = parser.getNewsSubjectArticleData(
        R"({"SubjectArticle": {"Id": 77, "BigImg": "/banner.jpg", "Description": "专题", "Title": "not read"}})");
    EXPECT_EQ(subject->newsID, "77");
    EXPECT_EQ(subject->newsImgSrcUrl, kSite + "/banner.jpg");
    EXPECT_EQ(subject->newsDescription, "专题");
    EXPECT_EQ(subject->newsTitle, "");

    // A reply without SubjectArticle, or one that is not JSON, still returns a record: it has an
    // empty id and the bare prefix as its picture.
    for (const char* bad : {R"({"ArticleList": []})", "garbage"}) {
        auto none = parser.getNewsSubjectArticleData(bad);
        EXPECT_EQ(none->newsImgSrcUrl, kSite) << bad;
        EXPECT_EQ(none->newsID, "") << bad;
    }
}

TEST_F(NewsListBOTest, LaunchAdvert)
{
    NewsListBO parser;
    // The advert is a bare object, not one under a key. It reads WaitMilliseconds but not ImgSrcs
    // or LiveStatus, and its missing Tag still gets the prefix.
    auto advert = parser.getAdNewsTopArticleData(R"({"Id": 5, "TypeValue": 4, "ImgSrc": "/ad.jpg", "Title": "广告",
        "MediaType": 1, "PostDateTime": "2016-03-08T09:30:12", "WaitMilliseconds": 3000,
        "ImgSrcs": "/x.jpg", "LiveStatus": 1})");
    EXPECT_EQ(advert->newsID, "5");
    EXPECT_EQ(advert->newsImgSrcUrl, kSite + "/ad.jpg");
    EXPECT_EQ(advert->newsTag, kSite);
    EXPECT_EQ(advert->newsTitle, "广告");
    EXPECT_EQ(advert->newsReleasTime, "2016-03-08 09:30:12");
    EXPECT_EQ(advert->newsWaitMilliseconds, "3000");
    EXPECT_TRUE(advert->newsImgUrl.empty());
    EXPECT_EQ(advert->newsLiveStatus, "");

    // Text that is not JSON still gives a record, with every checked field empty.
    auto garbage = parser.getAdNewsTopArticleData("<html>");
    EXPECT_EQ(garbage->newsID, "");
    EXPECT_EQ(garbage->newsWaitMilliseconds, "");
}
