#pragma once

// The placeholder user of the web-shop user cache: nobody is signed in. Its
// name and telephone are the settings MallGuestName and MallGuestTelephone.
struct MallGuestUser {
    static constexpr const char* bid = "0";
    static constexpr const char* gender = "1";
};
