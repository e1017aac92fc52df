#pragma once

#include <optional>
#include <string>
#include <string_view>

// The keychain item "Pwd": the password as typed at the last good login, kept
// for the automatic login of later launches.
class LoginPasswordItem {
public:
    static std::optional<std::string> password();
    static bool setPassword(std::string_view password);
    // Forgets the password (logout).
    static void clear();
};
