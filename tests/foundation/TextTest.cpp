/*
 * Tests the UTF-8 string helpers in platform::text. Some measure, slice and search text in UTF-16
 * code units while it stays stored as UTF-8. Others split, trim, change ASCII case, percent-escape
 * in three strengths and percent-decode, validate UTF-8, and decode bytes from named encodings.
 * Table cases pair an input with its expected result and stream the input on failure, so a failing
 * row names itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/foundation/TextEncoding.h"

namespace pt = platform::text;

namespace {

const std::string kEmoji = "\xF0\x9F\x98\x80"; // U+1F600, two UTF-16 units

} // namespace

TEST(TextTest, CountsUtf16Units)
{
    EXPECT_EQ(pt::utf16Length(""), 0u);
    EXPECT_EQ(pt::utf16Length("abc"), 3u);
    EXPECT_EQ(pt::utf16Length("新闻"), 2u);
    EXPECT_EQ(pt::utf16Length("a" + kEmoji), 3u);
    EXPECT_EQ(pt::utf16Length("é"), 1u);
    // The invalid byte counts as one unit, 1 plus 1 plus 1 giving 3, so malformed text still gets
    // a length rather than an error.
    EXPECT_EQ(pt::utf16Length("a\xff" "b"), 3u);
}

TEST(TextTest, SubstringsByUtf16Range)
{
    struct Case {
        std::string text;
        std::size_t location, length;
        std::string expected;
    };
    const std::string mixed = "本地" + kEmoji + "ab"; // units: 本 地 [pair] a b
    // Locations at or past the end give empty text, and a length of SIZE_MAX must not overflow
    // when added to the location. A range that would cut the surrogate pair drops the whole pair
    // rather than returning half of it.
    const Case cases[] = {
        {"hello", 1, 3, "ell"},
        {"hello", 0, 99, "hello"},
        {"hello", 5, 2, ""},
        {"hello", 9, 2, ""},
        {"hello", 2, 0, ""},
        {"hello", 1, SIZE_MAX, "ello"},
        {mixed, 0, 2, "本地"},
        {mixed, 0, 4, "本地" + kEmoji},
        {mixed, 0, 3, "本地"},          // the end would cut the pair
        {mixed, 3, 2, "a"},             // the start would cut the pair
        {mixed, 2, 3, kEmoji + "a"},
        {mixed, 4, 1, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pt::utf16Substring(c.text, c.location, c.length), c.expected)
            << c.text << " " << c.location << "+" << c.length;

    // utf16Prefix counts the same units; a count past the end returns the whole text.
    EXPECT_EQ(pt::utf16Prefix("今天天气很好", 2), "今天");
    EXPECT_EQ(pt::utf16Prefix("ab", 16), "ab");
}

TEST(TextTest, FindsUtf16Index)
{
    // Indexes are UTF-16 units: the emoji counts two and each Chinese character one, so = sits at
    // 4. An empty needle or empty haystack finds nothing.
    EXPECT_EQ(pt::utf16Find("abc", "c"), 2u);
    EXPECT_EQ(pt::utf16Find(kEmoji + "新闻=1", "="), 4u);
    EXPECT_EQ(pt::utf16Find("abc", "abc"), 0u);
    EXPECT_EQ(pt::utf16Find("abc", "x"), std::nullopt);
    EXPECT_EQ(pt::utf16Find("abc", ""), std::nullopt);
    EXPECT_EQ(pt::utf16Find("", "a"), std::nullopt);
}

TEST(TextTest, SplitsLikeThePhone)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text, separator;
        Pieces expected;
    };
    // Empty pieces are kept at both ends and between separators. Matches do not overlap and run
    // left to right, so aaa split by aa gives an empty piece and a. An empty separator returns the
    // text whole.
    const Case cases[] = {
        {"", ",", {""}},
        {"a", ",", {"a"}},
        {"a,b", ",", {"a", "b"}},
        {",a,,b,", ",", {"", "a", "", "b", ""}},
        {" a , b ", ",", {" a ", " b "}},
        {"x=1&&y=2", "&&", {"x=1", "y=2"}},
        {"aaa", "aa", {"", "a"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pt::split(c.text, c.separator), c.expected) << c.text;
}

TEST(TextTest, TrimsUnicodeWhiteSpace)
{
    // Trimming covers Unicode spaces such as the ideographic and no-break spaces, not only ASCII
    // ones. isBlank is true for empty text and false for a byte that is not valid UTF-8.
    EXPECT_EQ(pt::trim("  a b \t\n"), "a b");
    EXPECT_EQ(pt::trim("\u3000标题\u3000"), "标题"); // ideographic space
    EXPECT_EQ(pt::trim("\u00A0x\u00A0"), "x");       // no-break space
    EXPECT_EQ(pt::trim(""), "");
    EXPECT_TRUE(pt::isBlank(""));
    EXPECT_TRUE(pt::isBlank(" \r\n\t\u3000"));
    EXPECT_FALSE(pt::isBlank(" . "));
    EXPECT_FALSE(pt::isBlank("\xff"));
}

TEST(TextTest, EscapesInThreeStrengths)
{
    struct Case {
        std::string text, url, queryValue, disallowed;
    };
    // Columns are the input, then the results of escapeUrl, escapeQueryValue and escapeDisallowed.
    // escapeUrl keeps URL punctuation but escapes %, and escapeQueryValue also escapes the slash,
    // ?, =, &, # and +. escapeDisallowed keeps % and the brackets, so text that is already escaped
    // passes through it unchanged.
    const Case cases[] = {
        {"http://h/a?x=1&y=b#f", "http://h/a?x=1&y=b#f", "http:%2F%2Fh%2Fa%3Fx%3D1%26y%3Db%23f",
         "http://h/a?x=1&y=b#f"},
        {"a b", "a%20b", "a%20b", "a%20b"},
        {"50%", "50%25", "50%25", "50%"},
        {"%E6%96%B0", "%25E6%2596%25B0", "%25E6%2596%25B0", "%E6%96%B0"},
        {"新", "%E6%96%B0", "%E6%96%B0", "%E6%96%B0"},
        {"a+b@c;d,e$f!g'h(i)j*k~l-m.n_o", "a+b@c;d,e$f!g'h(i)j*k~l-m.n_o", "a%2Bb@c;d,e$f!g'h(i)j*k~l-m.n_o",
         "a+b@c;d,e$f!g'h(i)j*k~l-m.n_o"},
        {"<\"{|}\\^`>", "%3C%22%7B%7C%7D%5C%5E%60%3E", "%3C%22%7B%7C%7D%5C%5E%60%3E", "%3C%22%7B%7C%7D%5C%5E%60%3E"},
        {"[::1]", "%5B::1%5D", "%5B::1%5D", "[::1]"},
        {"\n\x7f", "%0A%7F", "%0A%7F", "%0A%7F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pt::escapeUrl(c.text), c.url) << c.text;
        EXPECT_EQ(pt::escapeQueryValue(c.text), c.queryValue) << c.text;
        EXPECT_EQ(pt::escapeDisallowed(c.text), c.disallowed) << c.text;
    }
}

TEST(TextTest, PercentDecodeAnswersNothingForBadInput)
{
    struct Case {
        std::string text;
        std::optional<std::string> expected;
    };
    // Lowercase hex is accepted and + stays as it is. %2525 decodes only once, to %25. A bare or
    // short %, a non-hex digit, or bytes that do not form valid UTF-8 give nullopt rather than a
    // partial string.
    const Case cases[] = {
        {"", std::string("")},
        {"a%20b", std::string("a b")},
        {"%E6%96%b0", std::string("新")},
        {"a+b", std::string("a+b")},
        {"%2525", std::string("%25")},
        {"%", std::nullopt},
        {"%4", std::nullopt},
        {"abc%", std::nullopt},
        {"%G0", std::nullopt},
        {"%FF", std::nullopt},          // not UTF-8
        {"%E6%96", std::nullopt},       // a cut character
        {"%C0%AF", std::nullopt},       // overlong
        {"%ED%A0%80", std::nullopt},    // an encoded surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(pt::percentDecode(c.text), c.expected) << c.text;

    // Whatever escapeQueryValue produces must decode back to the original, including %, ?, spaces
    // and a surrogate-pair character.
    for (const std::string& s : std::vector<std::string>{"新闻 & more", "50% off?", kEmoji})
        EXPECT_EQ(pt::percentDecode(pt::escapeQueryValue(s)), s);
}

TEST(TextTest, AsciiCaseAndAffixes)
{
    // Only ASCII letters change case; the multibyte character passes through unchanged.
    EXPECT_EQ(pt::toLower("AbC-新Z"), "abc-新z");
    EXPECT_EQ(pt::toUpper("e76414"), "E76414");
    EXPECT_TRUE(pt::startsWith("quelmora://x", "quelmora://"));
    EXPECT_FALSE(pt::startsWith("q", "quelmora"));
    EXPECT_TRUE(pt::endsWith("/CheckLogin", "CheckLogin"));
    // An empty suffix always matches, and a trailing ? keeps endsWith from matching.
    EXPECT_TRUE(pt::endsWith("a", ""));
    EXPECT_FALSE(pt::endsWith("IsLogin?", "IsLogin"));
}

TEST(TextTest, ContainsIgnoringCase)
{
    struct Case {
        const char* haystack;
        const char* needle;
        bool contains;
    };
    // An empty needle never matches, even in empty text. Case is ignored beyond ASCII too, as the
    // Ä against ä row shows.
    const Case cases[] = {
        {"浙江省", "浙江", true},    {"宁波市", "宁波", true}, {"Ningbo City", "NINGBO", true},
        {"Äpfel", "äP", true},        {"宁波", "宁波市", false},
        {"宁波", "", false},          {"", "", false},          {"abc", "abd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::text::containsIgnoringCase(c.haystack, c.needle), c.contains)
            << c.haystack << " / " << c.needle;
}

TEST(TextTest, ValidatesUtf8AroundRunsOfAscii)
{
    // The eight-byte ASCII runs place each bad sequence at a different offset: as the eighth byte,
    // right after a full run, as a cut sequence at the end of two runs, and before a trailing lone
    // surrogate.
    const std::string ascii8 = "abcdefgh";
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {ascii8 + ascii8, true},
        {ascii8 + "新闻" + ascii8 + kEmoji, true},
        {"abcdefg\xFF" + ascii8, false},
        {ascii8 + "\xFF" + ascii8, false},
        {ascii8 + ascii8 + "\xE6\x96", false},
        {ascii8 + "\xC0\xAF" + ascii8, false},
        {ascii8 + "\xED\xA0\x80", false}, // a lone surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(pt::isValidUtf8(c.text), c.valid) << c.text;
}

TEST(TextEncodingTest, DecodesEachEncodingOrAnswersNothing)
{
    using Bytes = std::vector<uint8_t>;
    struct Case {
        Bytes bytes;
        const char* encoding;
        std::optional<std::string> expected;
    };
    // UTF-16 is accepted with either byte-order mark or with none. A left-over odd byte, a lone
    // surrogate, stray ASCII bytes, or an unknown encoding name each give nullopt.
    const Case cases[] = {
        {{0xE6, 0x96, 0xB0}, "UTF-8", std::string("新")},
        {{0xE6, 0x96}, "UTF-8", std::nullopt},
        {{0xFE, 0xFF, 0x65, 0xB0}, "UTF-16", std::string("新")},
        {{0xFF, 0xFE, 0xB0, 0x65}, "UTF-16", std::string("新")},
        {{0x65, 0xB0}, "UTF-16", std::string("新")},
        {{0x00, 0x61, 0x00}, "UTF-16", std::nullopt},       // an odd byte left over
        {{0xD8, 0x00, 0x00, 0x61}, "UTF-16", std::nullopt}, // a lone surrogate
        {{0x93, 0xFA, 0x96, 0x7B}, "SHIFT_JIS", std::string("日本")},
        {{0xC6, 0xFC, 0xCB, 0xDC}, "EUC-JP", std::string("日本")},
        {{0x1B, 0x24, 0x42, 0x46, 0x7C, 0x4B, 0x5C, 0x1B, 0x28, 0x42}, "ISO-2022-JP", std::string("日本")},
        {{'{', '}'}, "ASCII", std::string("{}")},
        {{0x80}, "ASCII", std::nullopt},
        {{}, "ASCII", std::string("")},
        {{'a'}, "NO-SUCH-ENCODING", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pt::decodeBytes(c.bytes, c.encoding), c.expected) << c.encoding;

    // decodeAsUtf8 takes only valid UTF-8, and an empty input gives empty text rather than
    // nullopt.
    EXPECT_EQ(pt::decodeAsUtf8({'o', 'k'}), "ok");
    EXPECT_EQ(pt::decodeAsUtf8({}), "");
    EXPECT_EQ(pt::decodeAsUtf8({0xC0, 0xAF}), std::nullopt);
    EXPECT_EQ(pt::decodeAsUtf8({0xFF, 0xFE, 0x61, 0x00}), std::nullopt);
}

TEST(TextEncodingTest, DecodesLongInputAcrossBufferBoundaries)
{
    std::vector<uint8_t> bytes;
    std::string expected;
    // 5000 two-byte characters make 10000 input bytes and 15000 output bytes, so any smaller
    // internal buffer must carry characters across its edges without losing or splitting them.
    for (int i = 0; i < 5000; ++i) {
        bytes.insert(bytes.end(), {0x93, 0xFA}); // 日 in Shift-JIS, three bytes in UTF-8
        expected += "日";
    }
    EXPECT_EQ(pt::decodeBytes(bytes, "SHIFT_JIS"), expected);
}
