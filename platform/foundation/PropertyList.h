#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/Json.h"

namespace platform {

// Reads XML property lists, the format of the bundle's list resources. A
// dictionary becomes an object whose entries keep the order of the file, so
// that code visiting a list meets its entries as their author wrote them;
// arrays, strings, integers, reals and booleans become their JSON kinds (so a
// real that is not a finite number makes the list unreadable), and dates and
// data stay the text the file holds.
class PropertyList {
public:
    // Dictionaries and arrays nested deeper than this make the list unreadable,
    // as for a JSON text: comparing, copying or printing such a value recurses
    // once a level and would exhaust the stack.
    static constexpr int kMaxDepth = json::kMaxDepth;

    // The root value; nothing when the text is not a well-formed property list.
    static std::optional<nlohmann::ordered_json> parse(std::string_view xml);
    // The root value of a file; nothing when it cannot be read or parsed.
    static std::optional<nlohmann::ordered_json> read(const std::filesystem::path& file);
};

} // namespace platform
