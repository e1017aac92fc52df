// The JSON helpers every reply goes through: the parser, the value readers the
// records are filled with, and JSONUtil's readers of bytes and text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/JSONUtil.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

namespace json = platform::json;

namespace {

void readAll(const nlohmann::json& value)
{
    (void)json::intValue(value);
    (void)json::longValue(value);
    (void)json::floatValue(value);
    (void)json::doubleValue(value);
    (void)json::boolValue(value);
    (void)json::textValue(value);
    (void)json::describe(value);
}

// How deep arrays and objects nest in a value, walked without recursion: a
// value too deep for the bound is the one that would exhaust the stack.
int nesting(const nlohmann::json& value)
{
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> open{{&value, 0}};
    while (!open.empty()) {
        const auto [at, depth] = open.back();
        open.pop_back();
        if (!at->is_structured())
            continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& inner : *at)
            open.emplace_back(&inner, depth + 1);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = json::parse(text);
    // A value read nests within the bound, checked before anything walks it by
    // recursion (comparing it, printing it).
    FUZZ_CHECK(!value || nesting(*value) <= json::kMaxDepth);
    FUZZ_CHECK(value == JSONUtil::analyString(text));
    (void)JSONUtil::analyData(std::vector<std::uint8_t>(data, data + size));
    if (!value)
        return 0;

    readAll(*value);
    if (value->is_object()) {
        for (const auto& [key, member] : value->items()) {
            FUZZ_CHECK(json::hasMember(*value, key));
            readAll(json::member(*value, key));
        }
    } else if (value->is_array()) {
        for (std::size_t i = 0; i <= value->size(); ++i)
            readAll(json::element(*value, i));
        FUZZ_CHECK(json::element(*value, value->size()).is_null());
    }
    // What the app writes back (stored replies, defaults) reads as the same value.
    const auto again = JSONUtil::analyString(JSONUtil::toJson(*value));
    FUZZ_CHECK(again && *again == *value);
    return 0;
}
