#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// Stand-in for the usage-analytics client: every call is recorded in
// ClientEvents under "analytics", which is all a test needs to see of it.
class AnalyticsClient {
public:
    static void setCrashReportsEnabled(bool enabled);
    static void start(const std::string& appKey);
    static void updateOnlineConfig();

    static void beginPage(const std::string& name);
    static void endPage(const std::string& name);

    // A named event with text attributes; `sendNow` sends it at once instead of
    // with the next batch.
    static void event(const std::string& name, const nlohmann::json& attributes = nlohmann::json::object(),
                      bool sendNow = false);

    // A reader's sign-in and sign-off, each with the reader's id as text.
    static void signIn(const std::string& userId);
    static void signOff(const std::string& userId);
};

} // namespace platform
