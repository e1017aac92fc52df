#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/WebShopUserCache.h"
#include "platform/clients/WebShopUser.h"

// The user that the web shop knows, kept between runs in the user defaults
// under "YZ_" and the field's key; only isValid lives in memory. One instance
// per process.
class CacheUserInfo : public WebShopUserCache {
public:
    // The one instance; the first call of a process writes the placeholder
    // user when no login has ever filled the cache ("YZUserLogined" absent).
    static CacheUserInfo& sharedManage();
    // Forgets the instance, as the end of the process does (tests, relaunches).
    static void reset();

    // Writes the placeholder user MallGuestUser and clears isValid.
    void defaultValue();
    // Stores the value under "YZ_" + key and writes the defaults at once.
    void setProperty(const std::string& key, const nlohmann::json& value);

    void setGender(const std::string& value) override { setProperty("gender", value); }
    void setBid(const std::string& value) override { setProperty("bid", value); }
    void setName(const std::string& value) override { setProperty("name", value); }
    void setTelephone(const std::string& value) override { setProperty("telephone", value); }
    void setAvatar(const std::string& value) override { setProperty("avatar", value); }
    void setIpAddress(const std::string& value) { setProperty("ipaddress", value); }
    void setNickName(const std::string& value) override { setProperty("nickName", value); }
    // Stored as "YES" or "NO".
    void setIsLogined(bool logined) override { setProperty("isLogined", logined ? "YES" : "NO"); }

    // The stored texts; nothing when absent.
    std::optional<std::string> gender() const { return stored("gender"); }
    std::optional<std::string> bid() const { return stored("bid"); }
    std::optional<std::string> name() const { return stored("name"); }
    std::optional<std::string> telephone() const { return stored("telephone"); }
    std::optional<std::string> avatar() const { return stored("avatar"); }
    std::optional<std::string> ipAddress() const { return stored("ipaddress"); }
    std::optional<std::string> nickName() const { return stored("nickName"); }
    // True only for the stored text "YES".
    bool isLogined() const override;
    // The placeholder MallGuestUser: bid "0" and gender "1", both as text.
    bool isGuest() const override;

    // Whether the cached user has been registered with the web-shop client in this run.
    bool isValid() const override { return isValid_; }
    void setIsValid(bool valid) override { isValid_ = valid; }
    platform::WebShopUser webShopUser() const override { return getYZUserModelFromCacheUserModel(*this); }

    // The web-shop client's user record of the cache; its nick name is the user name.
    static platform::WebShopUser getYZUserModelFromCacheUserModel(const CacheUserInfo& cache);

    std::string userId;

private:
    CacheUserInfo() = default;
    std::optional<std::string> stored(const std::string& key) const;

    bool isValid_ = false;
};
