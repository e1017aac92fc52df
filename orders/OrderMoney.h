#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Money of the order screens, kept in whole cents so that totals keep their
// cents however large they grow. A price arrives as a number or a text; it is
// read as the decimal number at its start (after blanks), rounded half up to
// two places; a value that is no number counts 0.
namespace OrderMoney {

// Amounts beyond this (about ten thousand billion yuan) are held at it.
inline constexpr long long kLargestCents = 999'999'999'999'999'999LL;

long long cents(const nlohmann::json& price);
// The order total: the unit price times the quantity, plus the freight once.
long long total(const nlohmann::json& unitPrice, long long count, const nlohmann::json& freight);
// Two decimals without a currency sign: "34.70", "-0.50".
std::string yuanText(long long cents);
// The order form's totals: "¥34.70".
std::string priceText(long long cents);
// The order pages' amounts: "¥ 34.70".
std::string spacedPriceText(long long cents);
// Whether an order costs nothing: its price, as the server wrote it, is
// exactly "0", "0.0" or "0.00" (the number 0 counts as "0").
bool isFreePrice(const nlohmann::json& price);

} // namespace OrderMoney
