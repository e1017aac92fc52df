#pragma once

#include <optional>
#include <string>
#include <string_view>

// The keychain item "Pwd": the password of the last good login, kept for the
// automatic login of later launches. It holds the password only in the form
// the server receives (the 32 upper-case hex digits of its MD5), never as it
// was typed.
class LoginPasswordItem {
public:
    static std::optional<std::string> password();
    static bool setPassword(std::string_view password);
    // Forgets the password (logout).
    static void clear();
    // Earlier versions kept the typed password in the user defaults under
    // "Pwd". When the item is empty, such a password is moved into it in the
    // form the server receives; the defaults key is removed once the item holds
    // a password, so no password stays there in the clear.
    static void adoptLegacyPassword();
};
