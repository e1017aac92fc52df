#pragma once

#include <string>
#include <vector>

class AppHarness;

// Small readers of what a launch left behind, shared by the launch tests.
class LaunchSupport {
public:
    // The stored user default as text, or "<absent>".
    static std::string stored(const std::string& key);
    // The titles of the news channels in the shared state, in order.
    static std::vector<std::string> channelNames();
    // A column list reply naming the given channels.
    static std::string columnList(const std::vector<std::string>& names);
    // The class of the window's root screen; for a navigation stack,
    // "NavigationController/" followed by the class of its top screen.
    static std::string rootClass(const AppHarness& app);
    // A signed-in reader as the forms of reader actions send it: user id 42,
    // token "T-1", user name "13800138000" and device id "DEV-9".
    static void signInSampleReader();
};
