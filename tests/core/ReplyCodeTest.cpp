#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "core/ReplyCode.h"

using nlohmann::json;

TEST(ReplyCodeTest, AJsonIntegerOrDigitTextIsACodeAndNothingElseIs)
{
    struct Case {
        json code;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {0, 0},
        {40001, 40001},
        {-1, -1},
        {"0", 0},
        {"10002", 10002},
        {"-3", -3},
        {"007", 7},
        {9223372036854775807ULL, 9223372036854775807LL},
        {18446744073709551615ULL, std::nullopt},
        {"99999999999999999999", std::nullopt},
        {0.7, std::nullopt},
        {0.0, std::nullopt},
        {"error", std::nullopt},
        {"OK", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1", std::nullopt},
        {" 0", std::nullopt},
        {"0 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"4xy", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {json::array({0}), std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.dump());
        EXPECT_EQ(ReplyCode::read(c.code), c.value);
        EXPECT_EQ(ReplyCode::isSuccess(c.code), c.value == 0);
        EXPECT_EQ(ReplyCode::of(json{{"Code", c.code}}), c.value);
    }
}

TEST(ReplyCodeTest, AReplyWithoutACodeHasNone)
{
    for (const char* reply : {R"({"Message":"ok"})", R"([{"Code":0}])", "0", R"("0")", "null"}) {
        SCOPED_TRACE(reply);
        EXPECT_FALSE(ReplyCode::of(json::parse(reply)));
    }
}
