#pragma once

#include <filesystem>

namespace platform {

// The app's folders. The home folder stands for the phone's sandbox: it holds
// Documents, Library/Caches, Library/Preferences (the user defaults) and
// Library/Keychain (the keychain items, readable by the owner only). The
// bundle is the read-only resources folder that ships with the program.
class AppPaths {
public:
    // Makes `home` the app's home and creates its folders when they are
    // missing. False when a folder cannot be made; the home is changed anyway.
    static bool setHome(const std::filesystem::path& home);

    // ~/.local/share/quelmora, the home used when none was set.
    static std::filesystem::path defaultHome();

    // The home set last; the first call without one sets the default home.
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path caches();
    static std::filesystem::path preferences();
    static std::filesystem::path keychainDirectory();

    // The bundle: the folder named by the environment variable
    // QUELMORA_RESOURCES when it is set, else the resources folder of the
    // source tree the program was built from.
    static std::filesystem::path resources();
};

} // namespace platform
