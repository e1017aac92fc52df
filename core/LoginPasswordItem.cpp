#include "core/LoginPasswordItem.h"

#include "core/StringUtils.h"
#include "platform/device/Keychain.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr std::string_view kItem = "Pwd";
constexpr std::string_view kLegacyKey = "Pwd";
} // namespace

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

void LoginPasswordItem::adoptLegacyPassword()
{
    auto& defaults = platform::UserDefaults::standard();
    if (defaults.object(kLegacyKey).is_null())
        return;
    auto legacy = defaults.stringForKey(kLegacyKey).value_or("");
    bool kept = password().has_value();
    // Logout empties the legacy key rather than removing it: an empty text is no password.
    if (!kept && !legacy.empty())
        kept = setPassword(StringUtils::md5(legacy));
    // A keychain that could not be written keeps the legacy password for the next try.
    if (kept || legacy.empty())
        defaults.removeObject(kLegacyKey);
}
