/*
 * Checks that JSONUtil's analyData gets a JSON value from bytes in UTF-8, UTF-16 with a byte-order
 * mark, Shift-JIS and EUC-JP, and gives nothing for empty or undecodable bytes. It also checks
 * analyString's parsing and toJson's compact output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/JSONUtil.h"

TEST(JSONUtilTest, ReadsBytesInTheEncodingsOfOutsideServices)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* city;
    };
    const Case cases[] = {
        // UTF-8
        {{'{', '"', 'c', '"', ':', '"', 0xE4, 0xB8, 0xAD, '"', '}'}, "中"},
        // UTF-16 with a byte-order mark
        {{0xFE, 0xFF, 0, '{', 0, '"', 0, 'c', 0, '"', 0, ':', 0, '"', 0x4E, 0x2D, 0, '"', 0, '}'}, "中"},
        // Shift-JIS of an even length, which also decodes as UTF-16 into something that is not JSON
        {{'{', '"', 'c', '"', ':', '"', 0x93, 0x8C, 0x8B, 0x9E, '"', '}'}, "東京"},
        // EUC-JP
        {{'{', '"', 'c', '"', ':', '"', 0xC5, 0xEC, 0xB5, 0xFE, '"', ' ', '}'}, "東京"},
    };
    for (const auto& c : cases) {
        // The Shift-JIS case passes only if a decoding that yields text but not JSON is passed
        // over.
        auto value = JSONUtil::analyData(c.bytes);
        ASSERT_TRUE(value.has_value()) << c.city;
        EXPECT_EQ((*value)["c"], c.city);
    }
}

TEST(JSONUtilTest, NothingForNoBytesOrNoJson)
{
    EXPECT_FALSE(JSONUtil::analyData({}).has_value());
    EXPECT_FALSE(JSONUtil::analyData({0xFF, 0xFE, 0xFD}).has_value());
    EXPECT_FALSE(JSONUtil::analyString("").has_value());
    EXPECT_FALSE(JSONUtil::analyString("{\"a\":").has_value());
    EXPECT_EQ(JSONUtil::analyString("[1]"), nlohmann::json::parse("[1]"));
    EXPECT_EQ(JSONUtil::toJson(nlohmann::json{{"a", "中"}}), "{\"a\":\"中\"}");
}
