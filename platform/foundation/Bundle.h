#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The app's bundle: read-only resources shipped with the program (see
// AppPaths::resources()).
class Bundle {
public:
    // The file "name.type" at the top of the bundle (just "name" when `type`
    // is empty); an empty path when the bundle has no such file.
    static std::filesystem::path pathForResource(std::string_view name, std::string_view type);

    // The localized text for `key` from Localizable.json; the key itself when
    // the table lacks it, as on the phone. Some of these texts are server
    // addresses; they name their server as "${SettingKey}", which is replaced
    // by that setting, so they follow the servers the settings point at.
    static std::string localizedString(std::string_view key);
};

} // namespace platform
