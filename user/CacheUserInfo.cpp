/*
 * A single lazily made instance that keeps each user field in the user defaults under a
 * "YZ_"-prefixed key and writes the defaults at once on every set. The fields therefore outlive
 * the instance and reset. Only isValid_ lives in memory, so it starts false again whenever a new
 * instance is made.
 */
#include "user/CacheUserInfo.h"

#include <memory>

#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "user/MallGuestUser.h"

namespace {
std::unique_ptr<CacheUserInfo>& sharedCache()
{
    static std::unique_ptr<CacheUserInfo> cache;
    return cache;
}

// "bid" becomes "YZ_bid".
std::string keyOf(const std::string& field)
{
    return "YZ_" + field;
}
} // namespace

CacheUserInfo& CacheUserInfo::sharedManage()
{
    auto& cache = sharedCache();
    // The placeholder user is written only when the instance is created and "YZUserLogined" holds
    // nothing.
    if (!cache) {
        cache.reset(new CacheUserInfo());
        if (platform::UserDefaults::standard().object("YZUserLogined").is_null())
            cache->defaultValue();
    }
    return *cache;
}

void CacheUserInfo::reset()
{
    sharedCache().reset();
}

void CacheUserInfo::defaultValue()
{
    setGender(MallGuestUser::gender);
    setBid(MallGuestUser::bid);
    setName(platform::Settings::value("MallGuestName"));
    setTelephone(platform::Settings::value("MallGuestTelephone"));
    setAvatar("");
    isValid_ = false;
}

void CacheUserInfo::setProperty(const std::string& key, const nlohmann::json& value)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject(keyOf(key), value);
    defaults.synchronize();
}

std::optional<std::string> CacheUserInfo::stored(const std::string& key) const
{
    return platform::UserDefaults::standard().stringForKey(keyOf(key));
}

bool CacheUserInfo::isLogined() const
{
    const nlohmann::json value = platform::UserDefaults::standard().object(keyOf("isLogined"));
    // Only the text "YES" counts: an absent value, a boolean or "NO" all give false.
    return value.is_string() && value.get_ref<const std::string&>() == "YES";
}

bool CacheUserInfo::isGuest() const
{
    // Both fields must match. An absent field gives an empty optional, which never equals a value.
    return bid() == std::optional<std::string>(MallGuestUser::bid) &&
           gender() == std::optional<std::string>(MallGuestUser::gender);
}

platform::WebShopUser CacheUserInfo::getYZUserModelFromCacheUserModel(const CacheUserInfo& cache)
{
    platform::WebShopUser user;
    // Absent fields become empty strings.
    user.userId = cache.bid().value_or("");
    user.userName = cache.name().value_or("");
    // The nick name copies the user name, not the stored "nickName".
    user.nickName = user.userName;
    user.gender = cache.gender().value_or("");
    user.avatar = cache.avatar().value_or("");
    user.telephone = cache.telephone().value_or("");
    return user;
}
