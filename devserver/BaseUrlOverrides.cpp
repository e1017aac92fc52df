/*
 * Builds settings overrides that point every http or https address in the bundle's settings at one
 * base address, keeping each address's own path and query.
 */
#include "devserver/BaseUrlOverrides.h"

#include <stdexcept>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Settings.h"

namespace devserver {

nlohmann::json BaseUrlOverrides::pointingAt(const std::string& baseUrl)
{
    const std::optional<nlohmann::json> read = platform::Settings::allWithFile();
    if (!read)
        throw std::runtime_error("the settings file " + (platform::AppPaths::resources() / "settings.json").string() +
                                 " cannot be read, so not every server address can point at the stand-in");
    const nlohmann::json& settings = *read;
    nlohmann::json overrides = nlohmann::json::object();
    for (const auto& [key, value] : settings.items()) {
        // Settings that are not text, or text that is not an http or https address, are left out
        // of the overrides.
        if (!value.is_string())
            continue;
        const std::string& address = value.get_ref<const std::string&>();
        if (!address.starts_with("http://") && !address.starts_with("https://"))
            continue;
        auto hostStart = address.find("://") + 3;
        auto pathStart = address.find_first_of("/?#", hostStart);
        overrides[key] = baseUrl + (pathStart == std::string::npos ? "" : address.substr(pathStart));
    }
    return overrides;
}

} // namespace devserver
