#pragma once

// Registers the screens of the local-services library that the core makes by name.
class LocalScreens {
public:
    static void registerAll();
};
