#include "core/SessionTokenUrl.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/CommonInstance.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Url.h"

namespace {

// The origins of the outlet's servers, as the settings name them at the
// moment: scheme, host and port of each server address, and for a setting
// that names a host alone (WebBridgeHost) that host on the default ports of
// http and https.
std::vector<platform::Url> outletOrigins()
{
    static constexpr std::string_view kServers[] = {"CmsWebApiBaseUrl", "CmsApiBaseUrl", "CmsUiBaseUrl",
                                                    "CmsSiteBaseUrl", "VoteApiBaseUrl", "WebBridgeHost"};
    std::vector<platform::Url> origins;
    const auto add = [&origins](const std::string& address) {
        if (auto url = platform::Url::parse(address); url && url->isWeb() && !url->host().empty())
            origins.push_back(std::move(*url));
    };
    for (std::string_view key : kServers) {
        const std::string value = platform::Settings::value(key);
        if (value.empty())
            continue;
        if (value.find("://") != std::string::npos) {
            add(value);
        } else {
            add("http://" + value + "/");
            add("https://" + value + "/");
        }
    }
    return origins;
}

bool isOutletPageAmong(const std::vector<platform::Url>& origins, const platform::Url& url)
{
    // A user part is refused even before an outlet host: the address then
    // reads differently in a browser and in the loader, and nothing of the
    // outlet's links one.
    if (!url.isWeb() || url.host().empty() || url.hasUserInfo())
        return false;
    return std::any_of(origins.begin(), origins.end(),
                       [&url](const platform::Url& origin) { return origin.sameOrigin(url); });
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
    return parsed && isOutletPageAmong(outletOrigins(), *parsed);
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
        rule = [origins = outletOrigins(), tokens = std::move(tokens)](const platform::Url& next) {
            if (isOutletPageAmong(origins, next))
                return next.text();
            return withoutTokensOf(next, tokens).text();
        };
        return rule;
    });
}
