#pragma once

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/ui/IndexPath.h"

// Base of the key-filled records of the mall, order, address and coin screens.
// A subclass declares one nlohmann::json member per server key, named exactly
// as the key, and lists them in its key table; filling from a reply dictionary
// sets the members of the keys it knows, as the reply has them, and ignores
// every other key.
class BaseModel {
public:
    virtual ~BaseModel() = default;

    // Fills the record from a reply dictionary. Anything that is not an object
    // (the JSON null value included) leaves the record as it is.
    void initWithDictionary(const nlohmann::json& dictionary);
    // The value of a server key as the reply had it; null for a key the record
    // does not have or the reply did not set.
    const nlohmann::json& valueForKey(std::string_view key) const;

    // Where a screen shows the record, set by the screen to find its row again.
    platform::IndexPath indexPath;

protected:
    // The member for a server key, or nullptr for a key the record does not have.
    virtual nlohmann::json* slotForKey(std::string_view key) = 0;

    template <class Model>
    using KeyEntry = std::pair<std::string_view, nlohmann::json Model::*>;

    // Looks a key up in a subclass's key table.
    template <class Model, std::size_t N>
    static nlohmann::json* slotIn(Model& model, const std::array<KeyEntry<Model>, N>& keys, std::string_view key)
    {
        for (const auto& [name, member] : keys) {
            if (name == key) {
                return &(model.*member);
            }
        }
        return nullptr;
    }
};
