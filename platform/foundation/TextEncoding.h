#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Turning bytes from the network into UTF-8 text.
namespace platform::text {

// The bytes as text when they are valid UTF-8; nothing otherwise.
std::optional<std::string> decodeAsUtf8(const std::vector<uint8_t>& bytes);

// The bytes decoded from the named encoding ("UTF-8", "UTF-16", "SHIFT_JIS",
// "EUC-JP", "ISO-2022-JP", "ASCII" or any other iconv name) into UTF-8; nothing
// when a byte sequence is invalid or incomplete in that encoding, or when the
// encoding is unknown. "UTF-16" follows a byte-order mark and is big-endian
// without one.
std::optional<std::string> decodeBytes(std::span<const uint8_t> bytes, std::string_view encoding);

} // namespace platform::text
