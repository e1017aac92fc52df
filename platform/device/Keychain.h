#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Generic-password items, found by service and account, kept one file per item
// in the home's Library/Keychain folder (folder 0700, files 0600). A file is
// named by a hash of its service and account, so any text is safe in either,
// and is written atomically: a crash leaves the old password or the new one.
class Keychain {
public:
    // Stores the password, replacing an earlier one. False when it could not
    // be written.
    static bool setPassword(std::string_view service, std::string_view account, std::string_view password);

    // The stored password; nothing when there is none.
    static std::optional<std::string> password(std::string_view service, std::string_view account);

    // Deletes the item. False when there was none or it could not be deleted.
    static bool remove(std::string_view service, std::string_view account);
};

} // namespace platform
