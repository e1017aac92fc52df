/*
 * Keeps the app's home folder in a process-wide optional guarded by a mutex. setHome records the
 * home and creates its Documents, Library/Caches and Library/Preferences folders, plus an
 * owner-only Library/Keychain. home() falls back to defaultHome on its first call when no home is
 * set, and each folder getter appends a fixed subpath to home().
 */
#include "platform/foundation/AppPaths.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

std::mutex& homeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<std::filesystem::path>& currentHome()
{
    static std::optional<std::filesystem::path> home;
    return home;
}

bool makeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The directory check makes success mean that a folder is actually there, whether it was just
    // made or already existed.
    return !error && std::filesystem::is_directory(folder, error);
}

} // namespace

bool AppPaths::setHome(const std::filesystem::path& home)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(home, error);
    // When the path cannot be made absolute, it is kept as given.
    if (error)
        absolute = home;
    {
        std::lock_guard lock(homeMutex());
        currentHome() = absolute;
    }
    bool ok = makeFolder(absolute / "Documents") && makeFolder(absolute / "Library" / "Caches")
              && makeFolder(absolute / "Library" / "Preferences");
    // The keychain folder is for the owner alone, also when an older run left
    // it with wider permissions.
    std::filesystem::path keychain = absolute / "Library" / "Keychain";
    // The keychain folder comes first in this expression, so it is made and restricted even when
    // an earlier folder failed.
    ok = makeFolder(keychain) && ::chmod(keychain.c_str(), 0700) == 0 && ok;
    return ok;
}

std::filesystem::path AppPaths::defaultHome()
{
    const char* userHome = std::getenv("HOME");
    std::filesystem::path base;
    // An empty HOME counts as unset; the password entry is tried next, then the temporary folder.
    if (userHome && *userHome) {
        base = userHome;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        base = entry->pw_dir;
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / ".local" / "share" / "quelmora";
}

std::filesystem::path AppPaths::home()
{
    {
        std::lock_guard lock(homeMutex());
        if (currentHome())
            return *currentHome();
    }
    // The lock is released first because setHome takes the same non-recursive mutex. Two threads
    // racing here both set the same default home.
    setHome(defaultHome());
    std::lock_guard lock(homeMutex());
    return *currentHome();
}

std::filesystem::path AppPaths::documents()
{
    return home() / "Documents";
}

std::filesystem::path AppPaths::caches()
{
    return home() / "Library" / "Caches";
}

std::filesystem::path AppPaths::preferences()
{
    return home() / "Library" / "Preferences";
}

std::filesystem::path AppPaths::keychainDirectory()
{
    return home() / "Library" / "Keychain";
}

std::filesystem::path AppPaths::resources()
{
    // An empty value is ignored, as if the variable were unset.
    if (const char* fromEnvironment = std::getenv("QUELMORA_RESOURCES"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return QUELMORA_RESOURCES_DIR;
}

} // namespace platform
