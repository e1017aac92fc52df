/*
 * Checks the string helpers in NSString_StringUtil and NSString_CreateNewString: URI escaping,
 * Base64, HTML escaping and unescaping, grouping a number into blocks of four, and tests for blank
 * or all-digit text. Each check is a pure call on its inputs, with no state shared between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/NSString_CreateNewString.h"
#include "core/NSString_StringUtil.h"

TEST(StringCategoriesTest, UriComponentEscapesAllButLettersDigitsHyphenUnderscore)
{
    // Only letters, digits, '-' and '_' pass through; '.' and '~' are escaped too, and '中' becomes
    // its three UTF-8 bytes in upper-case hex.
    EXPECT_EQ(NSString_StringUtil::encodeAsURIComponent("a b.c~中"), "a%20b%2Ec%7E%E4%B8%AD");
    EXPECT_EQ(NSString_StringUtil::encodeAsURIComponent("Az09-_"), "Az09-_");
    EXPECT_EQ(NSString_StringUtil::encodeAsURIComponent("%&="), "%25%26%3D");
}

TEST(StringCategoriesTest, Base64OfTheUtf8Bytes)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // One and two leftover bytes give two and one '=' pads; three bytes give four characters with
    // none, and '中' is encoded from its three UTF-8 bytes.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"中", "5Lit"}};
    for (const auto& c : cases)
        EXPECT_EQ(NSString_StringUtil::base64encode(c.text), c.expected) << c.text;
}

TEST(StringCategoriesTest, HtmlEscapesRoundTripWithoutDoubleEscaping)
{
    // Apostrophes are left as they are, while '<', '>', '"' and '&' become entities.
    EXPECT_EQ(NSString_StringUtil::escapeHTML("<a href=\"x\">Tom & 'Jerry'</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; 'Jerry'&lt;/a&gt;");
    // &apos; is not among the entities that unescapeHTML reads, so it passes through unchanged.
    EXPECT_EQ(NSString_StringUtil::unescapeHTML("&lt;&amp;&apos;"), "<&&apos;");
    // An escaped entity comes back as the entity's text, not as its character.
    EXPECT_EQ(NSString_StringUtil::unescapeHTML("&amp;lt;"), "&lt;");
    EXPECT_EQ(NSString_StringUtil::escapeHTML("&lt;"), "&amp;lt;");
    // Each text must come back whole from escape followed by unescape, including texts that
    // already hold entity-like parts.
    for (const char* text : {"a < b && c > \"d\"", "&amp;", "&&lt;;", "&"})
        EXPECT_EQ(NSString_StringUtil::unescapeHTML(NSString_StringUtil::escapeHTML(text)), text) << text;
}

TEST(StringCategoriesTest, OrderNumbersGroupedInBlocksOfFour)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"123456789", "1234 5678 9"},
        {"12345678", "1234 5678 "},
        {"2016030812345", "2016 0308 1234 5"},
        {"123", "123"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSString_CreateNewString::addSpaceToString(c.text, 3, 1), c.expected) << c.text;
}

TEST(StringCategoriesTest, BlankAndDigitJudgements)
{
    // A null JSON value and whitespace-only text count as blank; a JSON number does not, and a
    // plain C string is accepted too.
    EXPECT_TRUE(NSString_CreateNewString::judgeIsBlankStringWithString(nlohmann::json()));
    EXPECT_TRUE(NSString_CreateNewString::judgeIsBlankStringWithString(nlohmann::json(" \t")));
    EXPECT_FALSE(NSString_CreateNewString::judgeIsBlankStringWithString(nlohmann::json("x")));
    EXPECT_FALSE(NSString_CreateNewString::judgeIsBlankStringWithString(nlohmann::json(12)));
    EXPECT_TRUE(NSString_CreateNewString::judgeIsBlankStringWithString(""));

    // The empty text counts as all digits, while a minus sign makes "-1" fail.
    EXPECT_TRUE(NSString_CreateNewString::isPureNumbersCharacters(""));
    EXPECT_TRUE(NSString_CreateNewString::isPureNumbersCharacters("0123456789"));
    EXPECT_FALSE(NSString_CreateNewString::isPureNumbersCharacters("12a3"));
    EXPECT_FALSE(NSString_CreateNewString::isPureNumbersCharacters("-1"));
}
