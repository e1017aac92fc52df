#pragma once

// Registers the screens of the mall library that the core makes by name.
class MallScreens {
public:
    static void registerAll();
};
