/*
 * Stores each password as a file in the keychain directory, named by the hex SHA-256 of its
 * service and account. setPassword() makes the folder if needed and then writes atomically with
 * mode 0600. password() reads that file, and remove() deletes it.
 */
#include "platform/device/Keychain.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

#include <openssl/evp.h>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/AtomicFile.h"

namespace platform {

namespace {

// SHA-256 of the length-prefixed service followed by the account, in hex: the
// prefix keeps ("ab", "c") and ("a", "bc") apart.
std::filesystem::path itemPath(std::string_view service, std::string_view account)
{
    // For example, ("ab", "c") hashes "2:abc" while ("a", "bc") hashes "1:abc".
    std::string key = std::to_string(service.size()) + ":" + std::string(service) + std::string(account);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string name;
    for (unsigned int i = 0; i < length; ++i) {
        name.push_back(hex[digest[i] >> 4]);
        name.push_back(hex[digest[i] & 0xF]);
    }
    return AppPaths::keychainDirectory() / (name + ".item");
}

bool ensureFolder()
{
    std::filesystem::path folder = AppPaths::keychainDirectory();
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder, error);
    // The folder is chmodded to 0700 only when it is created here. A folder that already exists
    // keeps its mode.
    return !error && ::chmod(folder.c_str(), 0700) == 0;
}

} // namespace

bool Keychain::setPassword(std::string_view service, std::string_view account, std::string_view password)
{
    return ensureFolder() && AtomicFile::write(itemPath(service, account), password, 0600);
}

std::optional<std::string> Keychain::password(std::string_view service, std::string_view account)
{
    return AtomicFile::read(itemPath(service, account));
}

bool Keychain::remove(std::string_view service, std::string_view account)
{
    std::error_code error;
    // The error code is swallowed, so a missing file and a failed delete both return false without
    // throwing.
    return std::filesystem::remove(itemPath(service, account), error);
}

} // namespace platform
