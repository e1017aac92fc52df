#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class ViewController;
}

// Makes the screens of the libraries above the core by class name, so that the
// core can open them (the tab frame makes the five tab screens) without linking
// to them. Each of those libraries registers its screens at start-up through its
// own registration function, which the app and the test harness call.
class ScreenFactory {
public:
    using Maker = std::function<std::shared_ptr<platform::ViewController>()>;

    // Registers (or replaces) how the screen of class `className` is made.
    static void registerScreen(const std::string& className, Maker maker);
    // Whether a library has registered the class.
    static bool isRegistered(const std::string& className);
    // The classes registered, in the order of their names.
    static std::vector<std::string> registeredClassNames();
    // A new screen of the class; throws std::logic_error when no library
    // registered it, which is a fault of the program's start-up, not of input.
    static std::shared_ptr<platform::ViewController> make(const std::string& className);
};
