/*
 * Reads loosely typed JSON values without throwing. Each accessor switches on the nlohmann value
 * type and converts by its own rules, with hand-written scanners for the number at the start of a
 * text and clamping so that no conversion goes out of range. member() and element() hand back one
 * shared static null instead of throwing, so lookups can be chained on a reply of any shape.
 * parse() screens the text with refusedUnread() and then uses nlohmann's non-throwing parse.
 */
#include "platform/foundation/Json.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace platform::json {

namespace {

const nlohmann::json& nullValue()
{
    // One immutable null for the whole program, so references handed out to it never dangle.
    static const nlohmann::json null;
    return null;
}

bool isAsciiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Only ASCII blanks are skipped; other Unicode spaces stop the scan.
std::string_view skipBlanks(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isAsciiBlank(s[i]))
        ++i;
    return s.substr(i);
}

// The leading optionally signed digits of a text, clamped to [low, high].
long long leadingInteger(std::string_view text, long long low, long long high)
{
    std::string_view s = skipBlanks(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Negative numbers accumulate downward, so the lowest value, whose magnitude exceeds the
    // highest, can be reached. Reading stops at the first non-digit: "12abc" gives 12, " -3.9"
    // gives -3, and a lone sign gives 0.
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        int digit = c - '0';
        if (!negative) {
            // The overflow test runs before multiplying. With high 2147483647 and value 214748364,
            // digit 7 passes ((2147483647-7)/10 is 214748364) and gives 2147483647, while digit 8
            // fails ((2147483647-8)/10 is 214748363) and returns high.
            if (value > (high - digit) / 10)
                return high;
            value = value * 10 + digit;
        } else {
            // Division truncates toward zero, which makes the bound exact. With low -2147483648
            // and value -214748364, digit 8 gives exactly low, while digit 9 sees a bound of
            // -214748363 and returns low.
            if (value < (low + digit) / 10)
                return low;
            value = value * 10 - digit;
        }
    }
    return value;
}

long long clampReal(double d, long long low, long long high)
{
    // Converting an out-of-range real to an integer is undefined, so clamp first.
    if (std::isnan(d))
        return 0;
    if (d <= static_cast<double>(low))
        return low;
    // The highest long long rounds up to 2^63 as a double, so every value at or above it returns
    // here before the cast could go out of range.
    if (d >= static_cast<double>(high))
        return high;
    // The cast truncates toward zero: -3.9 becomes -3.
    return static_cast<long long>(d);
}

long long integerOf(const nlohmann::json& v, long long low, long long high)
{
    switch (v.type()) {
    case nlohmann::json::value_t::number_integer: {
        long long i = v.get<long long>();
        // For int, -3000000000 clamps to INT_MIN.
        return i < low ? low : (i > high ? high : i);
    }
    case nlohmann::json::value_t::number_unsigned: {
        unsigned long long u = v.get<unsigned long long>();
        // An unsigned value is never below low, since both callers pass a negative low.
        return u > static_cast<unsigned long long>(high) ? high : static_cast<long long>(u);
    }
    case nlohmann::json::value_t::number_float:
        return clampReal(v.get<double>(), low, high);
    case nlohmann::json::value_t::boolean:
        return v.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::string:
        return leadingInteger(v.get_ref<const std::string&>(), low, high);
    default:
        // null, arrays, objects, binary and discarded values all read as 0.
        return 0;
    }
}

// The decimal number at the start of a text: [sign] digits [. digits] [e [sign] digits].
double leadingReal(std::string_view text)
{
    std::string_view s = skipBlanks(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t n = 0;
    std::size_t digits = 0;
    // The longest prefix matching the grammar is measured first, and only that prefix goes to
    // from_chars. A text with no digits, such as "inf", ".", or "-", returns 0 before from_chars
    // could read it.
    while (n < s.size() && isDigit(s[n]))
        ++n, ++digits;
    if (n < s.size() && s[n] == '.') {
        ++n;
        while (n < s.size() && isDigit(s[n]))
            ++n, ++digits;
    }
    if (digits == 0)
        return 0.0;
    // An exponent marker without digits is left out: "2e" and "2e+" read as 2.
    if (n < s.size() && (s[n] == 'e' || s[n] == 'E')) {
        std::size_t e = n + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-'))
            ++e;
        if (e < s.size() && isDigit(s[e])) {
            while (e < s.size() && isDigit(s[e]))
                ++e;
            n = e;
        }
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + n, value, std::chars_format::general);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on a range error; tell overflow from
        // underflow by the exponent's sign.
        std::string_view number = s.substr(0, n);
        std::size_t ePos = number.find_first_of("eE");
        bool tiny = ePos != std::string_view::npos && ePos + 1 < number.size() && number[ePos + 1] == '-';
        // "1e400" gives infinity and "1e-400" gives 0, with the sign applied below.
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    // The sign was stripped before from_chars, so it is applied here; "-0" gives negative zero.
    return negative ? -value : value;
}

std::string shortestReal(double d)
{
    char buffer[64];
    // to_chars with no format gives the shortest text that reads back as the same double, so 0.1
    // stays 0.1.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    // Negative zero is written as "0".
    return text == "-0" ? "0" : text;
}

// Whether arrays and objects in a JSON text nest deeper than kMaxDepth. Brackets
// inside strings do not count.
bool nestsTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 513th unclosed bracket returns true. Stray closing brackets may push depth below
            // zero; the parser rejects such text later anyway.
            if (++depth > kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

int intValue(const nlohmann::json& v)
{
    // The value is already clamped to int's range, so the cast is exact.
    return static_cast<int>(integerOf(v, INT_MIN, INT_MAX));
}

long long longValue(const nlohmann::json& v)
{
    return integerOf(v, LLONG_MIN, LLONG_MAX);
}

int intValueOfText(std::string_view text)
{
    return static_cast<int>(leadingInteger(text, INT_MIN, INT_MAX));
}

float floatValue(const nlohmann::json& v)
{
    return static_cast<float>(doubleValue(v));
}

double doubleValue(const nlohmann::json& v)
{
    switch (v.type()) {
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        // Integers beyond 2^53 round to the nearest double.
        return v.get<double>();
    case nlohmann::json::value_t::boolean:
        return v.get<bool>() ? 1.0 : 0.0;
    case nlohmann::json::value_t::string:
        return leadingReal(v.get_ref<const std::string&>());
    default:
        return 0.0;
    }
}

bool boolValue(const nlohmann::json& v)
{
    switch (v.type()) {
    case nlohmann::json::value_t::boolean:
        return v.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return v.get<long long>() != 0;
    case nlohmann::json::value_t::number_unsigned:
        return v.get<unsigned long long>() != 0;
    case nlohmann::json::value_t::number_float:
        return v.get<double>() != 0.0;
    case nlohmann::json::value_t::string: {
        std::string_view s = skipBlanks(v.get_ref<const std::string&>());
        if (!s.empty() && (s[0] == '+' || s[0] == '-'))
            s.remove_prefix(1);
        // Zeros are skipped so that "007" is true and "-0" and "000" are false; "0x1" stops at 'x'
        // and is false.
        while (!s.empty() && s[0] == '0')
            s.remove_prefix(1);
        if (s.empty())
            return false;
        char c = s[0];
        return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
    }
    default:
        return false;
    }
}

std::string textValue(const nlohmann::json& v)
{
    switch (v.type()) {
    case nlohmann::json::value_t::string:
        return v.get<std::string>();
    case nlohmann::json::value_t::number_integer:
        return std::to_string(v.get<long long>());
    case nlohmann::json::value_t::number_unsigned:
        return std::to_string(v.get<unsigned long long>());
    case nlohmann::json::value_t::number_float:
        return shortestReal(v.get<double>());
    case nlohmann::json::value_t::boolean:
        return v.get<bool>() ? "1" : "0";
    default:
        return {};
    }
}

std::string describe(const nlohmann::json& v)
{
    switch (v.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        return "(null)";
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object:
    case nlohmann::json::value_t::binary:
        // Invalid UTF-8 in a text is replaced rather than thrown about.
        return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    default:
        return textValue(v);
    }
}

const nlohmann::json& member(const nlohmann::json& v, std::string_view key)
{
    if (!v.is_object())
        return nullValue();
    auto it = v.find(key);
    // The reference points into `v`, or to the shared null.
    return it == v.end() ? nullValue() : *it;
}

const nlohmann::json& element(const nlohmann::json& v, std::size_t i)
{
    if (!v.is_array() || i >= v.size())
        return nullValue();
    return v[i];
}

bool hasMember(const nlohmann::json& v, std::string_view key)
{
    return v.is_object() && v.find(key) != v.end();
}

bool refusedUnread(std::string_view text)
{
    // The cheap checks run first; the nesting scan walks the whole text.
    return text.empty() || text.find('\0') != std::string_view::npos || nestsTooDeep(text);
}

std::optional<nlohmann::json> parse(std::string_view text)
{
    if (refusedUnread(text))
        return std::nullopt;
    // With exceptions off, invalid text comes back as a discarded value instead of throwing.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace platform::json
