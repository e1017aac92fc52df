#pragma once

// Registers the screens of the user-centre library that the core makes by name,
// and installs the web-shop user cache that the core fills after a login.
class UserScreens {
public:
    static void registerAll();
};
