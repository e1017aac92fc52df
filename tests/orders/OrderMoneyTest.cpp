/*
 * Tests that OrderMoney reads prices of any JSON type as whole cents, adds totals in cents and
 * formats them with two decimals.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "orders/OrderMoney.h"

TEST(OrderMoneyTest, ReadsPricesAsCentsRoundedHalfUp)
{
    struct Case {
        nlohmann::json price;
        long long cents;
    };
    // Rounding is half away from zero: "0.005" gives 1 and "-1.005" gives -101. A leading number
    // is read ("12abc" gives 1200), text without one and non-numbers give 0, and an overflowing
    // value is clamped to kLargestCents.
    const Case cases[] = {
        {9.9, 990},          {"9.9", 990},       {12.5, 1250},     {"0.005", 1},     {"0.004", 0},
        {"1.995", 200},      {"-1.005", -101},   {" 5", 500},      {"12abc", 1200},  {"abc", 0},
        {"", 0},             {nullptr, 0},       {"1e2", 10000},   {"2.5e-1", 25},   {"0.000", 0},
        {".5", 50},          {"007.10", 710},    {"99999999999999999999", OrderMoney::kLargestCents},
        {nlohmann::json::array(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price.dump());
        EXPECT_EQ(OrderMoney::cents(c.price), c.cents);
    }
}

TEST(OrderMoneyTest, TotalsKeepTheirCentsAndShowTwoDecimals)
{
    // Traced: 990 × 3 + 500 = 3470 cents, and 12345678999 × 7 + 1 = 86419752994 cents. A total
    // that overflows clamps to kLargestCents.
    EXPECT_EQ(OrderMoney::priceText(OrderMoney::total("9.9", 3, 5)), "¥34.70");
    EXPECT_EQ(OrderMoney::priceText(OrderMoney::total(9.9, 3, nullptr)), "¥29.70");
    // A float would lose the cents of a total this large.
    EXPECT_EQ(OrderMoney::yuanText(OrderMoney::total("123456789.99", 7, "0.01")), "864197529.94");
    EXPECT_EQ(OrderMoney::spacedPriceText(OrderMoney::cents(8)), "¥ 8.00");
    EXPECT_EQ(OrderMoney::yuanText(-50), "-0.50");
    EXPECT_EQ(OrderMoney::yuanText(OrderMoney::total("99999999999999999", 1000, 0)),
              OrderMoney::yuanText(OrderMoney::kLargestCents));
}
