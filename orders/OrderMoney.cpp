#include "orders/OrderMoney.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/foundation/Json.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

long long clamp(__int128 value)
{
    return static_cast<long long>(std::clamp<__int128>(value, -OrderMoney::kLargestCents, OrderMoney::kLargestCents));
}

// The decimal number at the start of `text` in cents, rounded half away from
// zero at the third decimal; 0 when the text does not start with a number.
long long centsOfText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The significant digits and where the decimal point falls among them.
    std::string digits;
    long long point = 0;
    bool seenDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        seenDigit = true;
        if (digits.empty() && text[i] == '0')
            continue;
        digits += text[i];
        ++point;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            seenDigit = true;
            if (digits.empty() && text[i] == '0') {
                --point;
                continue;
            }
            digits += text[i];
        }
    }
    if (!seenDigit)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            expNegative = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            long long exponent = 0;
            for (; j < text.size() && isDigit(text[j]); ++j)
                exponent = std::min(exponent * 10 + (text[j] - '0'), 100000LL);
            point += expNegative ? -exponent : exponent;
        }
    }
    if (digits.empty())
        return 0;

    // Cents are the digits up to two places after the point; the next digit rounds.
    const long long kept = point + 2;
    if (kept > 19)
        return negative ? -OrderMoney::kLargestCents : OrderMoney::kLargestCents;
    __int128 value = 0;
    for (long long k = 0; k < kept; ++k)
        value = value * 10 + (k < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0);
    if (kept >= 0 && kept < static_cast<long long>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5')
        ++value;
    return clamp(negative ? -value : value);
}

} // namespace

long long OrderMoney::cents(const nlohmann::json& price)
{
    // A number goes by its shortest exact decimal text (9.9 is "9.9"), so what
    // the server meant is what is counted, not the binary fraction near it.
    return centsOfText(platform::json::textValue(price));
}

long long OrderMoney::total(const nlohmann::json& unitPrice, long long count, const nlohmann::json& freight)
{
    return clamp(static_cast<__int128>(cents(unitPrice)) * count + cents(freight));
}

std::string OrderMoney::yuanText(long long cents)
{
    const bool negative = cents < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(cents)
                                                  : static_cast<unsigned long long>(cents);
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2)
        fraction.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

std::string OrderMoney::priceText(long long cents)
{
    return "¥" + yuanText(cents);
}

std::string OrderMoney::spacedPriceText(long long cents)
{
    return "¥ " + yuanText(cents);
}

bool OrderMoney::isFreePrice(const nlohmann::json& price)
{
    const std::string written = platform::json::describe(price);
    return written == "0" || written == "0.0" || written == "0.00";
}
