#pragma once

#include <cstddef>

namespace platform {

// A range of text in UTF-16 code units, the unit in which the app counts characters.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

} // namespace platform
