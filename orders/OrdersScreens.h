#pragma once

// Registers the screens of the orders library that other libraries make by name.
class OrdersScreens {
public:
    static void registerAll();
};
