// The text helpers that cut, trim, split and escape what servers and readers
// type. The first two bytes of the input are the numbers (a position, a
// length, a limit); the rest is the text, and what follows its first NUL byte
// is a second text (a needle or a separator).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/NSString_CreateNewString.h"
#include "core/NSString_StringUtil.h"
#include "core/StringUtils.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Text.h"

namespace text = platform::text;

namespace {

// Rebuilds a text from its pieces with the separator only between neighbours, never after the
// last: {"a","b"} with "," gives "a,b", so it undoes a split that keeps every piece.
std::string joined(const std::vector<std::string>& pieces, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += separator;
        out += pieces[i];
    }
    return out;
}

// True when no byte has its high bit set, and an empty view counts as ASCII; the cast is needed
// because a signed char would hold those bytes as negative values and pass the comparison.
bool isAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// a and b each come from one byte, so both lie in 0..255; every cut counts in UTF-16 units, and an
// empty part or prefix is always found at position 0.
void cutting(std::string_view s, std::size_t a, std::size_t b)
{
    const std::size_t length = text::utf16Length(s);
    const std::string part = text::utf16Substring(s, a, b);
    FUZZ_CHECK(text::utf16Length(part) <= b);
    FUZZ_CHECK(s.find(part) != std::string_view::npos);
    const std::string prefix = text::utf16Prefix(s, a);
    FUZZ_CHECK(s.starts_with(prefix) && text::utf16Length(prefix) <= a);
    FUZZ_CHECK(text::utf16Prefix(s, length) == s);

    // b is at most 255, so the cast to int cannot overflow; the result must be s unchanged or a
    // leading piece of s followed by "...".
    const std::string cut = StringUtils::trimString(s, static_cast<int>(b));
    FUZZ_CHECK(cut == s || (cut.ends_with("...") && s.starts_with(std::string_view(cut).substr(0, cut.size() - 3))));
    (void)StringUtils::charCountOfString(s);
    (void)StringUtils::convertToInt(s);
    // Grouping is for order numbers, and each group rescans the text: a long
    // text would only slow the target down.
    (void)NSString_CreateNewString::addSpaceToString(s.substr(0, 64), a % 8, b % 8);
}

// Trim must give a piece of s that trims to itself and is empty exactly when isBlank calls s
// blank; the older trim is only held to being a piece of s, and the predicates below are called
// just to run them on any bytes.
void trimming(std::string_view s)
{
    const std::string trimmed = text::trim(s);
    FUZZ_CHECK(s.find(trimmed) != std::string_view::npos);
    FUZZ_CHECK(text::trim(trimmed) == trimmed);
    FUZZ_CHECK(text::isBlank(s) == trimmed.empty());
    const std::string older = StringUtils::trim(s);
    FUZZ_CHECK(s.find(older) != std::string_view::npos);
    (void)StringUtils::isEmptyString(s);
    (void)NSString_CreateNewString::judgeIsBlankStringWithString(s);
    (void)StringUtils::isPureNumandCharacters(s);
    (void)NSString_CreateNewString::isPureNumbersCharacters(s);
    (void)StringUtils::isMobileNumber(s);
    (void)StringUtils::isEmailAddress(s);
}

// Every escaper must give pure ASCII, and the query-value escape must hold no '&', so an escaped
// value cannot split a query into two items.
void escaping(std::string_view s)
{
    const std::string url = text::escapeUrl(s);
    const std::string value = text::escapeQueryValue(s);
    const std::string component = NSString_StringUtil::encodeAsURIComponent(s);
    FUZZ_CHECK(isAscii(url) && isAscii(value) && isAscii(component) && isAscii(text::escapeDisallowed(s)));
    FUZZ_CHECK(url.find(' ') == std::string::npos && value.find('&') == std::string::npos);
    // The round trip is required only for valid UTF-8, since a successful decode must itself be
    // valid UTF-8 and so could never give back invalid input.
    if (text::isValidUtf8(s)) {
        FUZZ_CHECK(text::percentDecode(url) == s);
        FUZZ_CHECK(text::percentDecode(value) == s);
        FUZZ_CHECK(text::percentDecode(component) == s);
    }
    if (auto decoded = text::percentDecode(s))
        FUZZ_CHECK(text::isValidUtf8(*decoded));

    // Escaping then unescaping HTML must give back s for every input, whereas unescaping raw s is
    // only run.
    FUZZ_CHECK(NSString_StringUtil::unescapeHTML(NSString_StringUtil::escapeHTML(s)) == s);
    (void)NSString_StringUtil::unescapeHTML(s);
    (void)NSString_StringUtil::base64encode(s);
    // Both transforms edit a string in place through a pointer, so each works on its own copy of
    // s.
    std::string xml(s);
    StringUtils::xmlCharTransfor(&xml);
    FUZZ_CHECK(xml.find('<') == std::string::npos && xml.find('"') == std::string::npos);
    std::string words(s);
    StringUtils::translateForFavoriteAndWords(&words);
    FUZZ_CHECK(words.find(';') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Two bytes are the numbers, so shorter inputs are skipped; the text starts at the third byte.
    if (size < 2)
        return 0;
    const std::size_t a = data[0];
    const std::size_t b = data[1];
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    // With no NUL, nul is npos, s keeps the whole input and other is empty; with "ab\0,c" s is
    // "ab" and other is ",c", which may hold further NULs.
    const std::size_t nul = input.find('\0');
    const std::string_view s = input.substr(0, nul);
    const std::string_view other = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    cutting(s, a, b);
    trimming(s);
    escaping(s);

    // An empty separator is exempt; otherwise split then join must rebuild s, e.g. "a,b" with ","
    // gives {"a","b"} and back "a,b".
    FUZZ_CHECK(joined(text::split(s, other), other) == s || other.empty());
    const auto found = text::utf16Find(s, other);
    // A hit needs a non-empty needle and must lie within the UTF-16 length of s.
    FUZZ_CHECK(!found || (!other.empty() && *found <= text::utf16Length(s)));
    const bool contains = text::containsIgnoringCase(s, other);
    FUZZ_CHECK(!contains || !other.empty());
    // Case mapping must keep the byte count, so any mapping that changes a character's encoded
    // length fails here.
    FUZZ_CHECK(text::toLower(s).size() == s.size() && text::toUpper(s).size() == s.size());
    return 0;
}
