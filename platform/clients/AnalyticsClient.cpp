/*
 * Turns each analytics call into an event recorded in ClientEvents under "analytics", with the
 * call's arguments as a JSON object. Nothing else is done with the calls.
 */
#include "platform/clients/AnalyticsClient.h"

#include "platform/clients/ClientEvents.h"

namespace platform {

namespace {
// Calls without arguments record an empty object rather than null.
void recordAnalytics(const std::string& call, nlohmann::json args = nlohmann::json::object())
{
    ClientEvents::shared().record("analytics", call, std::move(args));
}
}

void AnalyticsClient::setCrashReportsEnabled(bool enabled)
{
    recordAnalytics("setCrashReportsEnabled", {{"enabled", enabled}});
}

void AnalyticsClient::start(const std::string& appKey)
{
    recordAnalytics("start", {{"appKey", appKey}});
}

void AnalyticsClient::updateOnlineConfig()
{
    recordAnalytics("updateOnlineConfig");
}

void AnalyticsClient::beginPage(const std::string& name)
{
    recordAnalytics("beginPage", {{"name", name}});
}

void AnalyticsClient::endPage(const std::string& name)
{
    recordAnalytics("endPage", {{"name", name}});
}

void AnalyticsClient::event(const std::string& name, const nlohmann::json& attributes, bool sendNow)
{
    // The attributes are recorded exactly as given, together with the sendNow flag.
    recordAnalytics("event", {{"name", name}, {"attributes", attributes}, {"sendNow", sendNow}});
}

void AnalyticsClient::signIn(const std::string& userId)
{
    recordAnalytics("signIn", {{"userId", userId}});
}

void AnalyticsClient::signOff(const std::string& userId)
{
    recordAnalytics("signOff", {{"userId", userId}});
}

} // namespace platform
