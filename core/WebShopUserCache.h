#pragma once

#include <functional>
#include <string>

#include "platform/clients/WebShopUser.h"

// The web-shop user cache as the core fills it after a login. The cache itself
// (CacheUserInfo) belongs to the user centre's library, above the core; that
// library installs it here at start-up, so the core reaches it without
// linking to it.
class WebShopUserCache {
public:
    using Provider = std::function<WebShopUserCache&()>;

    virtual ~WebShopUserCache() = default;

    virtual void setBid(const std::string& value) = 0;
    virtual void setGender(const std::string& value) = 0;
    virtual void setName(const std::string& value) = 0;
    virtual void setNickName(const std::string& value) = 0;
    virtual void setAvatar(const std::string& value) = 0;
    virtual void setTelephone(const std::string& value) = 0;
    virtual void setIsLogined(bool logined) = 0;

    // What the web-shop screens read: whether a login filled the cache,
    // whether it holds the placeholder guest, whether its user is registered
    // with the web-shop client in this run, and the client's user record.
    virtual bool isLogined() const = 0;
    virtual bool isGuest() const = 0;
    virtual bool isValid() const = 0;
    virtual void setIsValid(bool valid) = 0;
    virtual platform::WebShopUser webShopUser() const = 0;

    // Installs (or replaces) how the shared cache is reached.
    static void setProvider(Provider provider);
    // The shared cache; null when no library installed one.
    static WebShopUserCache* shared();
};
