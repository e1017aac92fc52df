#include "core/LoginPasswordItem.h"

#include "platform/device/Keychain.h"

namespace {
constexpr std::string_view kItem = "Pwd";
}

std::optional<std::string> LoginPasswordItem::password()
{
    return platform::Keychain::password(kItem, kItem);
}

bool LoginPasswordItem::setPassword(std::string_view password)
{
    return platform::Keychain::setPassword(kItem, kItem, password);
}

void LoginPasswordItem::clear()
{
    platform::Keychain::remove(kItem, kItem);
}
