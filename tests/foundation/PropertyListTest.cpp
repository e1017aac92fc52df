/*
 * Checks that PropertyList::parse turns XML property-list text into ordered JSON, keeping the
 * order of dictionary keys. It must yield nothing for malformed text or for nesting deeper than
 * kMaxDepth. It also reads the two bundled city lists and checks that their shapes agree. Small
 * helpers wrap a body in the plist preamble, list an object's keys in order, and build text nested
 * to a chosen depth.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

using platform::PropertyList;

namespace {

// Wraps body in the XML declaration, doctype and plist element that a file on disk carries, so
// each case writes only its root value.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// ordered_json keeps insertion order, so the keys come out in the order the parser added them; the
// order checks compare exactly that.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// `depth` containers, each an array or, where `dictionaryAt` says so, a
// dictionary holding the next under the key "k", around the text "leaf".
template <class Pick>
std::string nestedPlist(int depth, Pick dictionaryAt)
{
    // open gathers the opening tags outermost first, and close is built by prepending so its
    // closers come out innermost first. For example, depth 2 with only level 1 a dictionary gives
    // <array><dict><key>k</key><string>leaf</string></dict></array>.
    std::string open, close;
    for (int level = 0; level < depth; ++level) {
        const bool dictionary = dictionaryAt(level);
        open += dictionary ? "<dict><key>k</key>" : "<array>";
        close.insert(0, dictionary ? "</dict>" : "</array>");
    }
    return plist(open + "<string>leaf</string>" + close);
}

} // namespace

TEST(PropertyListTest, ReadsEveryKindAndKeepsTheOrderOfDictionaries)
{
    // Each kind appears once: text with an entity, a negative integer, an array of a real, both
    // booleans and an empty string, and a nested dictionary whose keys are out of alphabetical
    // order. A date closes the list.
    auto value = PropertyList::parse(plist(R"(<dict>
        <key>zeta</key><string>宁波 &amp; 杭州</string>
        <key>alpha</key><integer>-42</integer>
        <key>mid</key><array><real>1.5</real><true/><false/><string></string></array>
        <key>nested</key><dict><key>b</key><string>2</string><key>a</key><string>1</string></dict>
        <key>when</key><date>2026-02-27T08:00:00Z</date>
    </dict>)"));
    ASSERT_TRUE(value);
    EXPECT_EQ(keysOf(*value), (std::vector<std::string>{"zeta", "alpha", "mid", "nested", "when"}));
    EXPECT_EQ((*value)["zeta"], "宁波 & 杭州");
    EXPECT_EQ((*value)["alpha"], -42);
    EXPECT_EQ((*value)["mid"], nlohmann::ordered_json::parse(R"([1.5,true,false,""])"));
    EXPECT_EQ(keysOf((*value)["nested"]), (std::vector<std::string>{"b", "a"}));
    // A date comes back as its text, unchanged.
    EXPECT_EQ((*value)["when"], "2026-02-27T08:00:00Z");
}

TEST(PropertyListTest, AnswersNothingForMalformedLists)
{
    // Every case must yield nothing at all rather than a partial value, whether the flaw is in the
    // XML, in pairing keys with values, or in a number.
    const char* cases[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key>",                                  // cut off
        "<plist><dict><key>a</key><key>b</key></dict></plist>",       // key without value
        "<plist><dict><string>a</string></dict></plist>",             // value without key
        "<plist><dict><key>a</key></dict></plist>",                   // last key without value
        "<plist><integer>12x</integer></plist>",                      // not a number
        "<plist><integer>99999999999999999999</integer></plist>",     // out of range
        "<plist><real>NaN</real></plist>",                            // no JSON number
        "<plist><array><real>-nan</real></array></plist>",
        "<plist><real>inf</real></plist>",
        "<plist><string>a</string><string>b</string></plist>",        // two roots
        "<plist><unknown/></plist>",
        "<plist><array>text<string>a</string></array></plist>",       // stray text
        "<plist><string>a<string>b</string></string></plist>",        // element inside a text
        "<plist></plist>",
    };
    for (const char* text : cases)
        EXPECT_FALSE(PropertyList::parse(text)) << text;
}

TEST(PropertyListTest, RefusesNestingDeeperThanTheJsonReadersDo)
{
    struct Case {
        const char* containers;
        bool (*dictionaryAt)(int level);
    };
    const Case cases[] = {
        {"arrays", [](int) { return false; }},
        {"dictionaries", [](int) { return true; }},
        {"both in turn", [](int level) { return level % 2 == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.containers);
        // Exactly kMaxDepth containers must parse and one more must fail, for arrays, dictionaries
        // and the two alternating, so the limit counts both kinds alike.
        const auto deepest = PropertyList::parse(nestedPlist(PropertyList::kMaxDepth, c.dictionaryAt));
        ASSERT_TRUE(deepest);
        // Read whole: the leaf sits under every level.
        const nlohmann::ordered_json* value = &*deepest;
        // Steps down one level per container, through index 0 of an array or key k of a
        // dictionary. at() throws if the shape differs from what nestedPlist built.
        for (int level = 0; level < PropertyList::kMaxDepth; ++level)
            value = value->is_array() ? &value->at(0) : &value->at("k");
        EXPECT_EQ(*value, "leaf");

        EXPECT_FALSE(PropertyList::parse(nestedPlist(PropertyList::kMaxDepth + 1, c.dictionaryAt)));
    }
}

TEST(PropertyListTest, BundleCityListsPairEveryProvinceWithItsCities)
{
    // Reads the real resource files through Bundle, so a missing or unreadable file fails the
    // assertion below.
    auto first = PropertyList::read(platform::Bundle::pathForResource("FirstCityList", "plist"));
    auto second = PropertyList::read(platform::Bundle::pathForResource("SecondCityList", "plist"));
    ASSERT_TRUE(first && second);
    // The first list holds its provinces under Our. Their keys must match the second list's
    // top-level keys in the same order, and each of those maps nine-character codes to non-empty
    // names.
    const auto& provinces = (*first)["Our"];
    ASSERT_TRUE(provinces.is_object());
    EXPECT_EQ(keysOf(provinces), keysOf(*second));
    for (const auto& [key, cities] : second->items()) {
        ASSERT_TRUE(cities.is_object() && !cities.empty()) << key;
        for (const auto& [code, name] : cities.items()) {
            EXPECT_EQ(code.size(), 9u) << code;
            EXPECT_TRUE(name.is_string() && !name.get<std::string>().empty()) << code;
        }
    }
}
