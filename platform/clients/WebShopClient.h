#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/clients/WebShopUser.h"

namespace platform {

// Stand-in for the e-commerce platform's web-shop client. Its pages talk to the
// app through bridge links "webshop://<event>?...": "check_login", "share_data"
// (with a "data" query value holding the share data as JSON), "web_ready" and
// "wx_pay". Calls are recorded in ClientEvents under "webshop"; registration and
// logout answer on the main queue as the harness has set (success by default).
class WebShopClient {
public:
    struct Configuration {
        std::string userAgent;
        std::string version;
        std::string appId;
        std::string appSecret;
        std::string payClientIp;
        bool debugLog = false;
        bool shopBarHidden = false;
    };
    using RegistrationCallback = std::function<void(const std::string& message, bool error)>;

    static constexpr const char* kScheme = "webshop";

    static void configure(const Configuration& configuration);
    static void registerUser(const WebShopUser& user, RegistrationCallback callback);

    // The script a page runs after each load to join the bridge.
    static std::string pageLoadScript();
    // The event of a bridge link, or nothing for any other link.
    static std::optional<std::string> eventOf(const std::string& url);
    // The share data of a "share_data" link; an empty object when it carries none.
    static nlohmann::json shareData(const std::string& url);
    // The script that signs `user` into the page.
    static std::string loginScript(const WebShopUser& user);
    // The script that asks the page for its share data.
    static std::string shareButtonScript();
    // Pays through WeChat for a "wx_pay" link; the completion runs on the main queue.
    static void payWithLink(const std::string& url, std::function<void()> completion);
    static void logout(std::function<void(bool success)> completion);

    // Stand-in controls.
    static void setRegistrationAnswer(bool error, const std::string& message);
    static void setLogoutAnswer(bool success);
    static void reset();
};

} // namespace platform
