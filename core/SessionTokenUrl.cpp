#include "core/SessionTokenUrl.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/CommonInstance.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Url.h"

namespace {

// One of the outlet's servers: its host, and its scheme where the setting names one.
struct OutletServer {
    std::string host;
    std::string scheme;
};

// A setting that names a server by its address, or (WebBridgeHost) by its host alone.
std::optional<OutletServer> configuredServer(std::string_view key)
{
    std::string value = platform::Settings::value(key);
    if (value.empty())
        return std::nullopt;
    const bool namesScheme = value.find("://") != std::string::npos;
    if (!namesScheme)
        value = "http://" + value + "/";
    auto url = platform::Url::parse(value);
    if (!url || url->host().empty())
        return std::nullopt;
    return OutletServer{url->host(), namesScheme ? url->scheme() : std::string()};
}

// The outlet's servers as the settings name them at the moment.
std::vector<OutletServer> outletServers()
{
    static constexpr std::string_view kServers[] = {"CmsWebApiBaseUrl", "CmsApiBaseUrl", "CmsUiBaseUrl",
                                                    "CmsSiteBaseUrl", "VoteApiBaseUrl", "WebBridgeHost"};
    std::vector<OutletServer> servers;
    for (std::string_view key : kServers)
        if (auto server = configuredServer(key))
            servers.push_back(std::move(*server));
    return servers;
}

bool isOutletPageAmong(const std::vector<OutletServer>& servers, const platform::Url& url)
{
    // A user part is refused even before an outlet host: the address then
    // reads differently in a browser and in the loader, and nothing of the
    // outlet's links one.
    if (!url.isWeb() || url.host().empty() || url.hasUserInfo())
        return false;
    bool onHost = false;
    bool schemeNamed = false;
    bool plainServed = false;
    for (const auto& server : servers) {
        if (server.host != url.host())
            continue;
        onHost = true;
        schemeNamed = schemeNamed || !server.scheme.empty();
        plainServed = plainServed || server.scheme == "http";
    }
    return onHost && (url.scheme() == "https" || !schemeNamed || plainServed);
}

// The values of the address's "Token" query items, unescaped.
std::vector<std::string> tokensIn(const platform::Url& url)
{
    std::vector<std::string> tokens;
    for (const auto& item : platform::text::split(url.query(), "&")) {
        if (!item.starts_with("Token="))
            continue;
        if (auto value = platform::text::percentDecode(std::string_view(item).substr(6)))
            tokens.push_back(std::move(*value));
    }
    return tokens;
}

// The address without the "Token" query items of those values.
platform::Url withoutTokensOf(platform::Url url, const std::vector<std::string>& tokens)
{
    for (const auto& token : tokens)
        url = url.withoutQueryItem("Token", token);
    return url;
}

} // namespace

std::string SessionTokenUrl::withoutTokens(const std::string& url)
{
    auto parsed = platform::Url::parse(url);
    return parsed ? withoutTokensOf(*parsed, tokensIn(*parsed)).text() : url;
}

bool SessionTokenUrl::isOutletPage(const std::string& url)
{
    auto parsed = platform::Url::parse(url);
    return parsed && isOutletPageAmong(outletServers(), *parsed);
}

std::string SessionTokenUrl::appendingToken(const std::string& url)
{
    if (!isOutletPage(url))
        return url;
    const std::string& token = CommonInstance::instance().userBean.loginToken;
    return platform::Url::parse(url)->withQueryItem("Token", token).text();
}

void SessionTokenUrl::guardRedirects()
{
    platform::NetSettings::setRedirectRuleMaker([](const platform::Url& requested) {
        platform::NetSettings::RedirectRule rule;
        auto tokens = tokensIn(requested);
        if (tokens.empty())
            return rule;
        // The servers are read here, on the thread that starts the request;
        // the rule runs on the network thread and reads only its own copy.
        rule = [servers = outletServers(), tokens = std::move(tokens)](const platform::Url& next) {
            if (isOutletPageAmong(servers, next))
                return next.text();
            return withoutTokensOf(next, tokens).text();
        };
        return rule;
    });
}
