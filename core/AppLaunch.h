#pragma once

#include <nlohmann/json.hpp>

// Starts the app as the phone does: makes the application delegate, sets it as
// the delegate of platform::Application::shared() and runs the launch with the
// given launch options (such as {"remoteNotification": {"url": ...}}; null for
// none). The screens of the libraries above the core must have been registered
// with ScreenFactory first.
void launchApplication(const nlohmann::json& launchOptions = nullptr);
