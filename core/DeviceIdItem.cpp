/*
 * Reads the device id from the keychain, making and storing a fresh UUID when the item is missing
 * or empty.
 */
#include "core/DeviceIdItem.h"

#include "core/StringUtils.h"
#include "platform/device/Keychain.h"

namespace {
constexpr std::string_view kItem = "deviceToken";
}

std::string DeviceIdItem::deviceId()
{
    if (auto stored = platform::Keychain::password(kItem, kItem); stored && !stored->empty())
        return *stored;
    std::string id = StringUtils::uuid();
    platform::Keychain::setPassword(kItem, kItem, id);
    return id;
}
