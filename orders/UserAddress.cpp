/*
 * Fills a delivery address from a reply by key through a fixed table, and reads its default flag
 * as text.
 */
#include "orders/UserAddress.h"

#include <array>

#include "platform/foundation/Json.h"

bool UserAddress::isDefaultAddress() const
{
    // Compares the text form of IsDefault with "1"; any other text, such as "0", means not the
    // default.
    return platform::json::textValue(IsDefault) == "1";
}

nlohmann::json* UserAddress::slotForKey(std::string_view key)
{
    static constexpr std::array<KeyEntry<UserAddress>, 6> keys{{
        {"Name", &UserAddress::Name},
        {"PhoneNum", &UserAddress::PhoneNum},
        {"Address", &UserAddress::Address},
        {"ID", &UserAddress::ID},
        {"IsDefault", &UserAddress::IsDefault},
        {"ZipCode", &UserAddress::ZipCode},
    }};
    return slotIn(*this, keys, key);
}
