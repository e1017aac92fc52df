#include "core/SessionTokenUrl.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/CommonInstance.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/net/Url.h"

namespace {

// A setting that names a server by its address, or (WebBridgeHost) by its host alone.
std::optional<std::string> configuredHost(std::string_view key)
{
    std::string value = platform::Settings::value(key);
    if (value.empty())
        return std::nullopt;
    if (value.find("://") == std::string::npos)
        value = "http://" + value + "/";
    auto url = platform::Url::parse(value);
    if (!url || url->host().empty())
        return std::nullopt;
    return url->host();
}

} // namespace

bool SessionTokenUrl::isOutletPage(const std::string& url)
{
    auto parsed = platform::Url::parse(url);
    // A user part is refused even before an outlet host: the address then
    // reads differently in a browser and in the loader, and nothing of the
    // outlet's links one.
    if (!parsed || !parsed->isWeb() || parsed->host().empty() || parsed->hasUserInfo())
        return false;
    static constexpr std::string_view kServers[] = {"CmsWebApiBaseUrl", "CmsApiBaseUrl", "CmsUiBaseUrl",
                                                    "CmsSiteBaseUrl",   "VoteApiBaseUrl", "WebBridgeHost",
                                                    "MallShopHomeUrl"};
    return std::any_of(std::begin(kServers), std::end(kServers),
                       [&](std::string_view key) { return configuredHost(key) == parsed->host(); });
}

std::string SessionTokenUrl::appendingToken(const std::string& url)
{
    if (!isOutletPage(url))
        return url;
    const std::string& token = CommonInstance::instance().userBean.loginToken;
    return platform::Url::parse(url)->withQueryItem("Token", token).text();
}
