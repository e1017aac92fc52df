#pragma once

// Registers the screens of the news library that the core makes by name.
class NewsScreens {
public:
    static void registerAll();
};
