#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard base64 (RFC 4648, with "=" padding and no line breaks).
namespace platform::base64 {

std::string encode(const std::vector<uint8_t>& bytes);

// Nothing when the text is not well-formed base64.
std::optional<std::vector<uint8_t>> decode(std::string_view text);

} // namespace platform::base64
