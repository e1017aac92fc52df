/*
 * Checks how UrlValue prepares a value for a URL. inPath accepts only a non-empty run of ASCII
 * digits and keeps leading zeros. inQuery percent-escapes characters such as &, =, #, + and %, so
 * a value cannot add or end query parameters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/UrlValue.h"

TEST(UrlValueTest, AValueGoesIntoAPathOnlyWhenItIsDigits)
{
    struct Case {
        const char* value;
        std::optional<std::string> path;
    };
    // The full-width digit fails as well, so only ASCII 0 to 9 count.
    const Case cases[] = {
        {"3001", "3001"}, {"007", "007"},  {"", std::nullopt},    {"-1", std::nullopt}, {"12a", std::nullopt},
        {"1/2", std::nullopt}, {"..", std::nullopt}, {"1%2F", std::nullopt}, {"1?x", std::nullopt}, {"１", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(UrlValue::inPath(c.value), c.path);
    }
}

TEST(UrlValueTest, AValueGoesIntoAQueryAsOneValue)
{
    EXPECT_EQ(UrlValue::inQuery("3001"), "3001");
    EXPECT_EQ(UrlValue::inQuery("5&NewspaperIdx=99#"), "5%26NewspaperIdx%3D99%23");
    EXPECT_EQ(UrlValue::inQuery("a b+c/d?%"), "a%20b%2Bc%2Fd%3F%25");
}
