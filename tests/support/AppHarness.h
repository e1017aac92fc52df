#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "platform/testing/TempHome.h"
#include "platform/testing/UiDriver.h"

class RQAppDelegate;

namespace platform {
class Window;
}

// The whole app for a test or a benchmark: a fresh temporary home, the stand-in
// server on 127.0.0.1 with a free port, every server address of the settings
// pointing at it, the virtual clock, and the app launched through
// RQAppDelegate with the screens of every library registered.
class AppHarness {
public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    devserver::DevServer& server() { return server_; }
    // Stops the server, so every request of the app fails to connect.
    void stopServer();

    // Launches the app and waits until the requests it started have been answered.
    void launch(const nlohmann::json& options = nullptr);
    // Ends the running app as the end of its process would: its shared state,
    // windows and the user defaults in memory are forgotten; the home stays.
    void endProcess();
    // Ends the running app and launches it again in the same home.
    void relaunch(const nlohmann::json& options = nullptr);

    // Reads and works the visible screen.
    platform::testing::UiDriver& ui() { return ui_; }

    std::shared_ptr<RQAppDelegate> delegate() const;
    std::shared_ptr<platform::Window> window() const;

private:
    platform::testing::TempHome home_;
    devserver::DevServer server_;
    platform::testing::UiDriver ui_;
};
