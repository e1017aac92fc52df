/*
 * Unit tests for the comment record parsing in ComListBO and the row height helpers of the two
 * cell types, run without launching the app. getComListData reads a reply string, while
 * getMyComListData reads already parsed JSON with the account server's keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "news/ComListBO.h"
#include "news/ComListCell.h"
#include "news/PerComCell.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextMeasure.h"

TEST(CommentRecordsTest, ACommentListReplyIsReadFieldByFieldAsText)
{
    // Numbers and strings are both stored as text, null becomes empty text, and ZambiaCount
    // becomes a number whether sent as "12" or 12.
    auto comments = ComListBO::getComListData(R"({"Data":[
        {"Idx":5001,"TypeIndex":"1001","TypeValue":4,"HeadImg":null,"UserName":"老街坊","Detail":"好",
         "PostDate":"2016-03-01T08:30:00","CommentCount":3,"ZambiaCount":"12","ArticleTitle":null},
        {"Idx":"5002","ZambiaCount":null},
        7]})");
    ASSERT_EQ(comments.size(), 3u);
    const ComListVO& first = *comments[0];
    EXPECT_EQ(first.ComIdx, "5001");
    EXPECT_EQ(first.ComTypeIndex, "1001");
    EXPECT_EQ(first.ComTypeValue, "4");
    EXPECT_EQ(first.ComUserUrl, "");
    EXPECT_EQ(first.ComUserName, "老街坊");
    EXPECT_EQ(first.ComDetail, "好");
    EXPECT_EQ(first.ComPostDate, "2016-03-01T08:30:00");
    EXPECT_EQ(first.ComCount, "3");
    EXPECT_EQ(first.ComZambiaCount, 12);
    EXPECT_EQ(first.ComArticleTitle, "");
    EXPECT_EQ(comments[1]->ComIdx, "5002");
    // A null ZambiaCount reads as 0.
    EXPECT_EQ(comments[1]->ComZambiaCount, 0);
    // An element that is no object gives an empty comment: one slot per element.
    EXPECT_EQ(comments[2]->ComIdx, "");
}

TEST(CommentRecordsTest, RepliesOfTheWrongShapeGiveNoComments)
{
    // Empty, unparsable, non-object and objects whose Data is missing, null, an object or a string
    // all give an empty list.
    for (const char* reply : {"", "not json", "[]", "{}", R"({"Data":null})", R"({"Data":{"Idx":1}})", R"({"Data":"x"})"}) {
        SCOPED_TRACE(reply);
        EXPECT_TRUE(ComListBO::getComListData(reply).empty());
    }
    EXPECT_TRUE(ComListBO::getMyComListData(nlohmann::json::object()).empty());
    EXPECT_TRUE(ComListBO::getMyComListData(nullptr).empty());
}

TEST(CommentRecordsTest, TheUsersCommentsAreReadWithTheAccountServersKeys)
{
    // Keys differ from the list reply: idx, Image, Uid, TableIndex, Expense, Value, Title and Url.
    auto comments = ComListBO::getMyComListData(nlohmann::json::parse(R"([
        {"idx":7002,"Image":"a.png","Uid":"me","Detail":"好吃","TableIndex":21,"TypeValue":1,
         "PostDate":"2026-02-25T19:10:00","Expense":68,"Value":"4","Title":"老城小馆","Url":"http://x/shop"}])"));
    ASSERT_EQ(comments.size(), 1u);
    const ComListVO& c = *comments[0];
    EXPECT_EQ(c.ComIdx, "7002");
    EXPECT_EQ(c.ComUserUrl, "a.png");
    EXPECT_EQ(c.ComUserName, "me");
    EXPECT_EQ(c.ComTypeIndex, "21");
    EXPECT_EQ(c.ComTypeValue, "1");
    EXPECT_EQ(c.ComExpense, "68");
    EXPECT_EQ(c.ComValue, "4");
    EXPECT_EQ(c.ComArticleTitle, "老城小馆");
    EXPECT_EQ(c.ComUrl, "http://x/shop");
    // dayOf keeps the part before the time and leaves a bare day unchanged.
    EXPECT_EQ(ComListBO::dayOf(c.ComPostDate), "2026-02-25");
    EXPECT_EQ(ComListBO::dayOf("2026-02-25"), "2026-02-25");
}

TEST(CommentRecordsTest, ARowGrowsByTheTextsHeightBeyondOneLine)
{
    // Text that fits on one line adds no height.
    EXPECT_EQ(ComListCell::heightForText(""), 0);
    EXPECT_EQ(ComListCell::heightForText("一行"), 0);
    const std::string longText(300, 'x');
    // Measured at the 15-point system font and 258 wide; a row grows by that height less the 18
    // one line takes.
    const double fitted = platform::TextMeasure::size(longText, platform::Font::system(15), 258).height;
    ASSERT_GT(fitted, 18);
    EXPECT_EQ(ComListCell::heightForMessageString(longText), fitted - 18);
    // A reply row starts at 69 and grows by the same extra height.
    EXPECT_EQ(PerComCell::heightForMessageString("一行"), 69);
    EXPECT_EQ(PerComCell::heightForMessageString(longText), 69 + fitted - 18);
}
