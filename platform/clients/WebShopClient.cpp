#include "platform/clients/WebShopClient.h"

#include "platform/clients/ClientEvents.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"

namespace platform {

namespace {

struct Answers {
    bool registrationError = false;
    std::string registrationMessage = "ok";
    bool logoutSuccess = true;
};

Answers& answers()
{
    static Answers a;
    return a;
}

void recordWebShop(const std::string& call, nlohmann::json args = nlohmann::json::object())
{
    ClientEvents::shared().record("webshop", call, std::move(args));
}

// One fixed set of keys, used both for the event log and for the login script.
nlohmann::json toJson(const WebShopUser& user)
{
    return {{"userId", user.userId}, {"userName", user.userName}, {"nickName", user.nickName},
            {"gender", user.gender}, {"avatar", user.avatar},     {"telephone", user.telephone}};
}

// The value of `key` in the query of `url`, percent-decoded.
std::optional<std::string> queryValue(const std::string& url, const std::string& key)
{
    // Only the first '?' starts the query; parts split on '&', and the first part named key wins.
    // Parts without '=' are skipped, and a '#fragment' is not stripped, so it stays in the last
    // value.
    auto question = url.find('?');
    if (question == std::string::npos)
        return std::nullopt;
    for (const auto& part : text::split(url.substr(question + 1), "&")) {
        auto eq = part.find('=');
        if (eq != std::string::npos && part.substr(0, eq) == key)
            return text::percentDecode(part.substr(eq + 1));
    }
    return std::nullopt;
}

} // namespace

void WebShopClient::configure(const Configuration& c)
{
    recordWebShop("configure", {{"userAgent", c.userAgent},     {"version", c.version},   {"appId", c.appId},
                         {"appSecret", c.appSecret},     {"payClientIp", c.payClientIp},
                         {"debugLog", c.debugLog},       {"shopBarHidden", c.shopBarHidden}});
}

void WebShopClient::registerUser(const WebShopUser& user, RegistrationCallback callback)
{
    recordWebShop("registerUser", toJson(user));
    if (callback)
        MainQueue::post([callback, a = answers()] { callback(a.registrationMessage, a.registrationError); });
}

std::string WebShopClient::pageLoadScript()
{
    return "window.webshopBridge && window.webshopBridge.ready();";
}

std::optional<std::string> WebShopClient::eventOf(const std::string& url)
{
    std::string prefix = std::string(kScheme) + "://";
    if (!text::startsWith(url, prefix))
        return std::nullopt;
    std::string rest = url.substr(prefix.size());
    auto end = rest.find_first_of("/?#");
    std::string event = rest.substr(0, end);
    if (event.empty())
        return std::nullopt;
    return event;
}

nlohmann::json WebShopClient::shareData(const std::string& url)
{
    auto value = queryValue(url, "data");
    if (!value)
        return nlohmann::json::object();
    // Malformed JSON or a non-object, such as an array, yields an empty object instead of failing.
    auto data = json::parse(*value);
    return data && data->is_object() ? *data : nlohmann::json::object();
}

std::string WebShopClient::loginScript(const WebShopUser& user)
{
    recordWebShop("loginScript", toJson(user));
    // The user's fields go in as a JSON literal, so no name can break out of the script.
    return "window.webshopBridge && window.webshopBridge.login(" + toJson(user).dump(-1, ' ', true) + ");";
}

std::string WebShopClient::shareButtonScript()
{
    return "window.webshopBridge && window.webshopBridge.requestShareData();";
}

void WebShopClient::payWithLink(const std::string& url, std::function<void()> completion)
{
    recordWebShop("payWithLink", {{"url", url}});
    // The link is only recorded, not parsed; the completion simply runs later on the main queue.
    if (completion)
        MainQueue::post(std::move(completion));
}

void WebShopClient::logout(std::function<void(bool success)> completion)
{
    recordWebShop("logout");
    if (completion)
        MainQueue::post([completion, success = answers().logoutSuccess] { completion(success); });
}

void WebShopClient::setRegistrationAnswer(bool error, const std::string& message)
{
    answers().registrationError = error;
    answers().registrationMessage = message;
}

void WebShopClient::setLogoutAnswer(bool success)
{
    answers().logoutSuccess = success;
}

void WebShopClient::reset()
{
    answers() = Answers{};
}

} // namespace platform
