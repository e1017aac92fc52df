#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text helpers. Texts are UTF-8; where the app counts characters (lengths,
// ranges, "the first 16 characters") it counts UTF-16 code units, as the phone
// does, so an emoji outside the basic plane counts 2 and a Chinese character 1.
// Bytes that are not valid UTF-8 count one unit each.
namespace platform::text {

std::size_t utf16Length(std::string_view s);

// The code units [location, location + length) of `s`, clamped to the text. A
// character whose surrogate pair the range would cut in half is left out
// whole, since half a pair has no UTF-8 form; the result may thus be one unit
// shorter at either end than asked.
std::string utf16Substring(std::string_view s, std::size_t location, std::size_t length);
std::string utf16Prefix(std::string_view s, std::size_t length);

// The UTF-16 index of the first occurrence of `needle`; nothing when it does
// not occur or is empty.
std::optional<std::size_t> utf16Find(std::string_view haystack, std::string_view needle);

// Splits at every occurrence of `separator`, as the phone does: an empty text
// gives one empty piece, empty pieces are kept and nothing is trimmed. An empty
// separator gives the whole text as the one piece.
std::vector<std::string> split(std::string_view s, std::string_view separator);

// Unicode white space (the White_Space property: blanks, tabs, line breaks,
// no-break and ideographic spaces) at both ends removed.
std::string trim(std::string_view s);
// Whether the text is empty or only Unicode white space.
bool isBlank(std::string_view s);

bool isValidUtf8(std::string_view s);

// Percent-escaping in three strengths. Each writes the UTF-8 bytes of a
// character outside its kept set as %XX with upper-case hex digits. ASCII
// letters and digits are always kept.
//
// escapeUrl: a whole URL given as text, as the request factory escapes it.
//   Kept: : / ? & = # + @ ; , $ ! ' ( ) * ~ - . _
//   Escaped: "%" itself (so an already escaped text is escaped twice), blanks,
//   " < > [ ] \ ^ ` { | }, control characters and every non-ASCII character.
std::string escapeUrl(std::string_view s);
// escapeQueryValue: one value placed in a query.
//   Kept: : @ ; , $ ! ' ( ) * ~ - . _
//   Escaped besides what escapeUrl escapes: & = + ? # /
std::string escapeQueryValue(std::string_view s);
// The query of a URL, "key=value&key=value" in the order given, each key and
// value escaped with escapeQueryValue, so a value can never add or change a
// parameter and reaches the server as it was.
std::string queryString(const std::vector<std::pair<std::string, std::string>>& parameters);
// escapeDisallowed: only what may appear nowhere in a URL, so a URL that is
//   already escaped stays as it is.
//   Kept: : / ? # [ ] @ ! $ & ' ( ) * + , ; = % ~ - . _
//   Escaped: blanks, " < > \ ^ ` { | }, control characters and non-ASCII.
std::string escapeDisallowed(std::string_view s);

// Replaces every %XX by its byte. Nothing when an escape is malformed ("%G0",
// a "%" without two hex digits after it) or the result is not valid UTF-8.
// A "+" stays a "+".
std::optional<std::string> percentDecode(std::string_view s);

// The value of a hex digit of either case, or -1.
int hexDigit(char c);

// ASCII case mapping; other bytes are left as they are.
std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);

// Whether `needle` occurs in `haystack` when both are compared without regard
// to letter case (Unicode case folding). An empty needle occurs nowhere, as on
// the phone, so an empty name never matches a list entry.
bool containsIgnoringCase(std::string_view haystack, std::string_view needle);

bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);

} // namespace platform::text
