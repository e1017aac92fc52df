#include "core/SessionTokenUrl.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "core/CommonInstance.h"
#include "platform/foundation/Settings.h"

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The host of an http or https address, lower-cased; nothing for any other
// scheme or an address without a host. The authority ends at the first "/",
// "?", "#" or "\" (which browsers read as "/"); a user part before "@" and a
// port after ":" are not the host.
std::optional<std::string> hostOf(std::string_view url)
{
    std::size_t colon = url.find("://");
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string scheme = lowered(url.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty())
        return std::nullopt;
    return lowered(host);
}

// A setting that names a server by its address, or (WebBridgeHost) by its host alone.
std::optional<std::string> configuredHost(std::string_view key)
{
    std::string value = platform::Settings::value(key);
    if (value.find("://") != std::string::npos)
        return hostOf(value);
    if (value.empty())
        return std::nullopt;
    return lowered(value);
}

} // namespace

bool SessionTokenUrl::isOutletPage(const std::string& url)
{
    auto host = hostOf(url);
    if (!host)
        return false;
    static constexpr std::string_view kServers[] = {"CmsWebApiBaseUrl", "CmsApiBaseUrl", "CmsUiBaseUrl",
                                                    "CmsSiteBaseUrl",   "VoteApiBaseUrl", "WebBridgeHost",
                                                    "MallShopHomeUrl"};
    return std::any_of(std::begin(kServers), std::end(kServers),
                       [&](std::string_view key) { return configuredHost(key) == host; });
}

std::string SessionTokenUrl::appendingToken(const std::string& url)
{
    if (!isOutletPage(url))
        return url;
    const std::string& token = CommonInstance::instance().userBean.loginToken;
    const char* separator = url.find('?') != std::string::npos ? "&Token=" : "?Token=";
    return url + separator + token;
}
