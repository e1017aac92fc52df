#pragma once

// Registers the screens of the user-centre library that the core makes by name.
class UserScreens {
public:
    static void registerAll();
};
