/*
 * Checks the lenient readers in platform::json, which turn any reply value into an integer, real,
 * bool or text without throwing. Numbers are truncated toward zero and clamped to the target
 * type's range. Texts are read from their leading number, and null, arrays and objects read as
 * zero or empty. member() and element() give null at any missing step, so paths through a reply
 * chain without checks. parse() answers an empty optional for bad text, embedded NUL bytes, or
 * nesting deeper than kMaxDepth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/foundation/Json.h"

using nlohmann::json;
namespace pj = platform::json;

namespace {

json j(const char* text)
{
    // json::parse throws on bad text, so only well-formed literals are passed here.
    return json::parse(text);
}

} // namespace

TEST(JsonTest, IntValueReadsLeadingIntegers)
{
    struct Case {
        json value;
        int expected;
    };
    const Case cases[] = {
        {j("42"), 42},
        {j("-7"), -7},
        {j("3.99"), 3},
        {j("-3.99"), -3},
        {j("1e30"), std::numeric_limits<int>::max()},
        {j("-1e30"), std::numeric_limits<int>::min()},
        {j("4294967296"), std::numeric_limits<int>::max()},
        {j("18446744073709551615"), std::numeric_limits<int>::max()},
        {j("true"), 1},
        {j("false"), 0},
        {j("\"12abc\""), 12},
        {j("\"  -15\""), -15},
        {j("\"+8\""), 8},
        {j("\" 3.9\""), 3},
        {j("\"abc\""), 0},
        {j("\"\""), 0},
        {j("\"- 5\""), 0},
        {j("\"99999999999\""), std::numeric_limits<int>::max()},
        {j("\"-99999999999\""), std::numeric_limits<int>::min()},
        {j("null"), 0},
        {j("[1]"), 0},
        {j("{\"a\":1}"), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pj::intValue(c.value), c.expected) << c.value.dump();
        // A text read alone reads as the same text in a reply.
        if (c.value.is_string()) {
            EXPECT_EQ(pj::intValueOfText(c.value.get<std::string>()), c.expected) << c.value.dump();
        }
    }
}

TEST(JsonTest, LongValueKeepsSixtyFourBits)
{
    EXPECT_EQ(pj::longValue(j("\"20260301123456789\"")), 20260301123456789LL);
    EXPECT_EQ(pj::longValue(j("9223372036854775807")), std::numeric_limits<long long>::max());
    // The unsigned 64-bit maximum clamps to long long's maximum instead of wrapping negative.
    EXPECT_EQ(pj::longValue(j("18446744073709551615")), std::numeric_limits<long long>::max());
    EXPECT_EQ(pj::longValue(j("\"-99999999999999999999\"")), std::numeric_limits<long long>::min());
    EXPECT_EQ(pj::longValue(j("-2.5")), -2);
}

TEST(JsonTest, RealValuesReadLeadingDecimalNumbers)
{
    struct Case {
        json value;
        double expected;
    };
    const Case cases[] = {
        {j("12.5"), 12.5},
        {j("7"), 7.0},
        {j("true"), 1.0},
        {j("\"12.50元\""), 12.5},
        {j("\"  -0.25\""), -0.25},
        {j("\"+3\""), 3.0},
        {j("\".5\""), 0.5},
        {j("\"5.\""), 5.0},
        {j("\"1e3x\""), 1000.0},
        {j("\"2e\""), 2.0},
        {j("\"2e+\""), 2.0},
        {j("\"0x1A\""), 0.0},
        {j("\"inf\""), 0.0},
        {j("\"nan\""), 0.0},
        {j("\".\""), 0.0},
        {j("\"-\""), 0.0},
        {j("\"abc\""), 0.0},
        {j("\"1e-400\""), 0.0},
        {j("null"), 0.0},
        {j("[2.5]"), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(pj::doubleValue(c.value), c.expected) << c.value.dump();

    // An exponent too large gives infinity, keeping its sign.
    EXPECT_TRUE(std::isinf(pj::doubleValue(j("\"1e400\""))));
    EXPECT_LT(pj::doubleValue(j("\"-1e400\"")), 0.0);
    EXPECT_FLOAT_EQ(pj::floatValue(j("\"0.1\"")), 0.1f);
    EXPECT_FLOAT_EQ(pj::floatValue(j("19.99")), 19.99f);
}

TEST(JsonTest, BoolValueFollowsThePhonesTruthRule)
{
    struct Case {
        json value;
        bool expected;
    };
    // Numbers are true when nonzero. A numeric text is true when its leading integer, after spaces
    // and a sign, is nonzero, so "  007" is true while "-0", "000" and "0.5" are false. Texts such
    // as YES, true and T are also true. null, arrays and objects are false.
    const Case cases[] = {
        {j("true"), true},      {j("false"), false},     {j("1"), true},         {j("0"), false},
        {j("-2"), true},        {j("0.5"), true},        {j("0.0"), false},      {j("null"), false},
        {j("[1]"), false},      {j("{}"), false},        {j("\"YES\""), true},   {j("\"yes\""), true},
        {j("\"true\""), true},  {j("\"T\""), true},      {j("\"1\""), true},     {j("\"9\""), true},
        {j("\"  007\""), true}, {j("\"+7\""), true},     {j("\"-1\""), true},    {j("\"0\""), false},
        {j("\"000\""), false},  {j("\"-0\""), false},    {j("\"no\""), false},   {j("\"false\""), false},
        {j("\"\""), false},     {j("\"  \""), false},    {j("\"0.5\""), false},  {j("\"x1\""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pj::boolValue(c.value), c.expected) << c.value.dump();
}

TEST(JsonTest, TextValueAndDescribe)
{
    struct Case {
        json value;
        std::string text;
        std::string described;
    };
    // Numbers are written shortest: 12.50 gives 12.5, -0.0 gives 0 and 3.0 gives 3, while bools
    // give 1 and 0. textValue gives "" for null and containers, whereas describe writes "(null)"
    // and compact JSON.
    const Case cases[] = {
        {j("\"abc\""), "abc", "abc"},
        {j("\"\""), "", ""},
        {j("42"), "42", "42"},
        {j("-42"), "-42", "-42"},
        {j("18446744073709551615"), "18446744073709551615", "18446744073709551615"},
        {j("12.50"), "12.5", "12.5"},
        {j("0.00"), "0", "0"},
        {j("-0.0"), "0", "0"},
        {j("3.0"), "3", "3"},
        {j("0.1"), "0.1", "0.1"},
        {j("true"), "1", "1"},
        {j("false"), "0", "0"},
        {j("null"), "", "(null)"},
        {j("[1,\"a\"]"), "", "[1,\"a\"]"},
        {j("{\"k\": 2}"), "", "{\"k\":2}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pj::textValue(c.value), c.text) << c.value.dump();
        EXPECT_EQ(pj::describe(c.value), c.described) << c.value.dump();
    }
    // Text built in code may hold bytes that are not UTF-8; describing it must not throw.
    json odd = json::array({std::string("a\xff")});
    EXPECT_NO_THROW(pj::describe(odd));
}

TEST(JsonTest, MemberAndElementNeverThrow)
{
    json reply = j(R"({"Code":"0","Data":{"List":[{"Id":5},null]},"Empty":null})");

    // Each step takes the previous step's result, so one missing link would yield null instead of
    // throwing.
    EXPECT_EQ(pj::intValue(pj::member(pj::element(pj::member(pj::member(reply, "Data"), "List"), 0), "Id")), 5);
    EXPECT_TRUE(pj::element(pj::member(pj::member(reply, "Data"), "List"), 1).is_null());
    EXPECT_TRUE(pj::element(pj::member(pj::member(reply, "Data"), "List"), 9).is_null());
    EXPECT_TRUE(pj::member(reply, "Missing").is_null());
    EXPECT_TRUE(pj::member(pj::member(reply, "Code"), "x").is_null());
    EXPECT_TRUE(pj::element(reply, 0).is_null());
    EXPECT_TRUE(pj::member(json::array(), "x").is_null());
    EXPECT_EQ(pj::describe(pj::member(reply, "Missing")), "(null)");

    // A member present but null still counts, which tells it apart from a missing one.
    EXPECT_TRUE(pj::hasMember(reply, "Empty"));
    EXPECT_FALSE(pj::hasMember(reply, "Missing"));
    // A string is not an object, so it has no members even when its text equals the name asked
    // for.
    EXPECT_FALSE(pj::hasMember(json("Code"), "Code"));
}

TEST(JsonTest, ParseAnswersNothingForBadText)
{
    // Trailing text after a value and invalid UTF-8 both fail, each giving an empty optional and
    // no exception.
    for (const char* bad : {"", " ", "{", "[1,]", "nul", "{\"a\":1} x", "\"\xff\"", "<html>error</html>"})
        EXPECT_FALSE(pj::parse(bad).has_value()) << bad;
    // JSON holds no NUL byte, not even in a text; the parser alone would end the text there.
    using namespace std::string_literals;
    for (const std::string& bad : {"{\"Code\":0}\0 junk"s, "123\0"s, "\"a\0b\""s, "\0"s, "[1,\0 2]"s})
        EXPECT_FALSE(pj::parse(bad).has_value()) << bad.size();

    // Whitespace around the value is allowed.
    EXPECT_EQ(pj::parse("  {\"a\": [1, 2]} \n")->at("a").size(), 2u);
    EXPECT_EQ(*pj::parse("7"), json(7));
    EXPECT_TRUE(pj::parse("null")->is_null());
}

TEST(JsonTest, ParseRefusesNestingDeepEnoughToExhaustTheStack)
{
    std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // Nesting far past kMaxDepth is refused instead of being parsed.
    EXPECT_FALSE(pj::parse(deep).has_value());

    std::string fine = std::string(pj::kMaxDepth, '[') + std::string(pj::kMaxDepth, ']');
    EXPECT_TRUE(pj::parse(fine).has_value());
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(pj::parse("\"" + std::string(100000, '[') + "\"").has_value());

    // A backslash escapes the character after it, a quote or a backslash, so
    // an escaped quote neither ends nor starts a text, and the quote after an
    // escaped backslash ends it: each nesting here is outside any text, and is
    // read only within the bound.
    const std::string nesting = std::string(200000, '[') + std::string(200000, ']');
    // kMaxDepth - 1 here plus the outer "[" gives exactly kMaxDepth, the deepest nesting that is
    // accepted.
    const std::string within = std::string(pj::kMaxDepth - 1, '[') + std::string(pj::kMaxDepth - 1, ']');
    // Each prefix holds escaped quotes or backslashes. A scan that misreads an escape would think
    // the brackets after it sit inside a string and miss their depth.
    for (const std::string before : {R"("\"", )", R"("\\", )", R"("\\\"", )", R"("a\"b\"", )", R"({"\"": 1}, )"}) {
        SCOPED_TRACE(before);
        // The deep nesting is expected to be refused before the text is parsed at all.
        EXPECT_TRUE(pj::refusedUnread("[" + before + nesting + "]"));
        EXPECT_FALSE(pj::parse("[" + before + nesting + "]").has_value());
        EXPECT_TRUE(pj::parse("[" + before + within + "]").has_value());
    }
}
