#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// An id in a server reply that the app acts on (the order it stores for the
// payment confirmation, the order it refunds): a JSON integer of zero or more,
// or a text of ASCII digits. Anything else (true, a fraction, a signed or
// blank text, an object, a list) is no id, so a reply of another shape never
// names an order the reader did not make.
class ReplyId {
public:
    // The id as decimal digits; nothing when the value is no id.
    static std::optional<std::string> read(const nlohmann::json& value);
};
