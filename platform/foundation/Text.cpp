/*
 * Implements the text helpers over UTF-8 without converting the bytes, walking code points with
 * ICU's U8_NEXT through one step helper. Lengths, ranges and searches are therefore counted in
 * UTF-16 units, and an ill-formed sequence that U8_NEXT steps over counts as one unit. All three
 * escaping strengths share one routine, which keeps ASCII letters, digits and a per-caller set of
 * ASCII punctuation and writes every other byte as %XX. Decoding reverses it and refuses any
 * result that is not valid UTF-8. Case mapping is ASCII only, while case-insensitive search and
 * trimming use ICU's case folding and White_Space property.
 */
#include "platform/foundation/Text.h"

#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace platform::text {

namespace {

// One step through UTF-8: the code point at `i` (negative when the bytes there
// are not valid UTF-8, which then stand for one unit) and the index after it.
struct Step {
    UChar32 codePoint;
    std::size_t next;
};

Step stepAt(std::string_view s, std::size_t i)
{
    // U8_NEXT takes int32_t indices. It advances the index past one code point, or past the
    // ill-formed bytes while setting c negative.
    int32_t index = static_cast<int32_t>(i);
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), index, static_cast<int32_t>(s.size()), c);
    return {c, static_cast<std::size_t>(index)};
}

std::size_t unitsOf(UChar32 c)
{
    // Code points above U+FFFF need a surrogate pair, and negative (invalid) values count 1. For
    // example, 'a' counts 1, U+4E2D counts 1 and U+1F600 counts 2.
    return c > 0xFFFF ? 2 : 1;
}

bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string escapeExcept(std::string_view s, std::string_view kept)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        // The kept set applies only to ASCII bytes, so every byte of a multi-byte character is
        // escaped: 'é' (C3 A9) becomes %C3%A9, and a blank becomes %20.
        if (isAsciiAlnum(c) || (c < 0x80 && kept.find(ch) != std::string_view::npos)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

} // namespace

std::size_t utf16Length(std::string_view s)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        Step step = stepAt(s, i);
        units += unitsOf(step.codePoint);
        i = step.next;
    }
    return units;
}

std::string utf16Substring(std::string_view s, std::size_t location, std::size_t length)
{
    // The end saturates instead of wrapping, so a length such as SIZE_MAX means up to the end of
    // the text.
    std::size_t end = length > SIZE_MAX - location ? SIZE_MAX : location + length;
    std::size_t unit = 0;
    std::size_t firstByte = s.size();
    std::size_t lastByte = s.size();
    bool started = false;
    for (std::size_t i = 0; i < s.size();) {
        Step step = stepAt(s, i);
        std::size_t units = unitsOf(step.codePoint);
        // The range opens at the first code point that starts at or after location, so a pair
        // straddling location is left out.
        if (!started && unit >= location) {
            firstByte = i;
            started = true;
        }
        // A code point that would run past the end closes the range before it. For "a😀b" with
        // location 0 and length 2, the end is 2; 'a' fits, but the emoji would reach unit 3, so
        // the result is "a".
        if (started && unit + units > end) {
            lastByte = i;
            break;
        }
        unit += units;
        i = step.next;
    }
    // With location at or past the text's end nothing starts, and the result is empty. When the
    // end is never reached, lastByte stays at the text's size.
    if (!started)
        return {};
    return std::string(s.substr(firstByte, lastByte - firstByte));
}

std::string utf16Prefix(std::string_view s, std::size_t length)
{
    return utf16Substring(s, 0, length);
}

std::optional<std::size_t> utf16Find(std::string_view haystack, std::string_view needle)
{
    if (needle.empty())
        return std::nullopt;
    // The search is bytewise. The byte offset is then turned into units by counting the text
    // before it: finding "x" in "é-x" gives byte 3 and units 2.
    std::size_t at = haystack.find(needle);
    if (at == std::string_view::npos)
        return std::nullopt;
    return utf16Length(haystack.substr(0, at));
}

std::vector<std::string> split(std::string_view s, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(s);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        // Example: "a,,b" split at "," gives "a", "" and "b", and a trailing separator leaves a
        // last empty piece.
        std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(s.substr(start));
            return pieces;
        }
        pieces.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string trim(std::string_view s)
{
    std::size_t first = s.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size();) {
        Step step = stepAt(s, i);
        // Invalid sequences count as non-space and are kept. first marks the start of the first
        // kept code point and last the end of the latest one, so inner white space stays: "  ab
        // c\t" gives "ab c".
        if (step.codePoint < 0 || !u_isUWhiteSpace(step.codePoint)) {
            if (first == s.size())
                first = i;
            last = step.next;
        }
        i = step.next;
    }
    if (first == s.size())
        return {};
    return std::string(s.substr(first, last - first));
}

bool isBlank(std::string_view s)
{
    return trim(s).empty();
}

bool isValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        // Replies are mostly ASCII: runs of it are checked eight bytes at a time.
        uint64_t word = 0;
        // The fast path needs eight bytes left. The tail and any word with a high bit set go
        // through U8_NEXT one code point at a time, and the word test then resumes after that code
        // point.
        if (i + sizeof word <= s.size()) {
            std::memcpy(&word, s.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += sizeof word;
                continue;
            }
        }
        Step step = stepAt(s, i);
        if (step.codePoint < 0)
            return false;
        i = step.next;
    }
    return true;
}

std::string escapeUrl(std::string_view s)
{
    return escapeExcept(s, ":/?&=#+@;,$!'()*~-._");
}

std::string escapeQueryValue(std::string_view s)
{
    return escapeExcept(s, ":@;,$!'()*~-._");
}

std::string queryString(const std::vector<std::pair<std::string, std::string>>& parameters)
{
    std::string query;
    for (const auto& [key, value] : parameters) {
        if (!query.empty())
            query += '&';
        query += escapeQueryValue(key) + "=" + escapeQueryValue(value);
    }
    return query;
}

std::string escapeDisallowed(std::string_view s)
{
    return escapeExcept(s, ":/?#[]@!$&'()*+,;=%~-._");
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        // A '%' needs two more characters: for "ab%4" at index 2, i + 2 is 4, which is not below
        // the size 4, so the text is refused.
        if (i + 2 >= s.size())
            return std::nullopt;
        int high = hexDigit(s[i + 1]);
        int low = hexDigit(s[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Escaped bytes may join into one character, as %C3%A9 gives 'é', so only the whole result
        // is checked for UTF-8.
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (!isValidUtf8(out))
        return std::nullopt;
    return out;
}

std::string toLower(std::string_view s)
{
    std::string out(s);
    // Bytes of multi-byte characters are all 0x80 or above, so they never fall in A–Z and the
    // UTF-8 stays intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool containsIgnoringCase(std::string_view haystack, std::string_view needle)
{
    if (needle.empty())
        return false;
    auto fold = [](std::string_view s) {
        // Both texts are turned into UTF-16 and fully case-folded by ICU, so "STRASSE" contains
        // "straße", since folding maps ß to "ss".
        icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
        text.foldCase();
        return text;
    };
    return fold(haystack).indexOf(fold(needle)) >= 0;
}

std::string toUpper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.starts_with(prefix);
}

bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.ends_with(suffix);
}

} // namespace platform::text
