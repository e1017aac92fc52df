#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading server replies the way the app reads them. A reply may carry a number
// as text, text as a number, null where an object was expected, or nothing at
// all; none of these helpers ever throws, so a reply of the wrong shape yields
// empty records instead of an exception escaping a reply handler.
namespace platform::json {

// The leading integer of a value: a JSON number truncated toward zero (clamped
// to the type's range), true as 1, or the optional blanks, sign and digits at
// the start of a text ("12abc" is 12, " -3.9" is -3, a text that overflows
// clamps). Anything else, including null, arrays and objects, is 0.
int intValue(const nlohmann::json& v);
long long longValue(const nlohmann::json& v);
// The leading integer of a text read the same way, without making a JSON value of it.
int intValueOfText(std::string_view text);

// A JSON number, true as 1, or the decimal number at the start of a text after
// optional blanks (digits, an optional fraction and exponent; no hexadecimal,
// infinity or NaN). An out-of-range text gives plus or minus infinity. Else 0.
float floatValue(const nlohmann::json& v);
double doubleValue(const nlohmann::json& v);

// The truth of a value: JSON true; a nonzero number; a text whose first
// character after blanks, an optional sign and any zeros is 1-9, Y, y, T or t
// ("YES", "true", "01" and "+7" are true; "no", "0", "" and "-0" are false).
bool boolValue(const nlohmann::json& v);

// A text as it is, a number's decimal text (integers in full, reals in their
// shortest exact form: 12.5, 0.1, 1e+20), a boolean as "1" or "0" (the phone
// holds JSON booleans as numbers); null, arrays and objects as the empty text.
std::string textValue(const nlohmann::json& v);

// The text a value shows when it is formatted into a message or a URL: as
// textValue for texts, numbers and booleans; "(null)" for null or a missing
// member; arrays and objects as compact JSON.
std::string describe(const nlohmann::json& v);

// The member `key` of an object, or a null value when `v` is not an object or
// has no such member. The reference stays valid as long as `v` is unchanged.
const nlohmann::json& member(const nlohmann::json& v, std::string_view key);

// The element `i` of an array, or a null value when `v` is not an array or is
// shorter than that.
const nlohmann::json& element(const nlohmann::json& v, std::size_t i);

bool hasMember(const nlohmann::json& v, std::string_view key);

constexpr int kMaxDepth = 512;

// Whether parse() refuses the text before reading it: an empty text, a NUL
// byte anywhere (JSON allows none, not even in a string, and the parser would
// take it for the end of the text), or arrays and objects nested deeper than
// kMaxDepth (deep nesting would exhaust the stack when such a value is later
// copied or printed). A reader that streams a text through the parser's
// events asks this first, so that it reads exactly what parse() reads.
bool refusedUnread(std::string_view text);

// Parses a whole JSON text. Gives nothing for invalid text and for what
// refusedUnread() refuses.
std::optional<nlohmann::json> parse(std::string_view text);

} // namespace platform::json
