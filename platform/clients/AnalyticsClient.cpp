#include "platform/clients/AnalyticsClient.h"

#include "platform/clients/ClientEvents.h"

namespace platform {

namespace {
void record(const std::string& call, nlohmann::json args = nlohmann::json::object())
{
    ClientEvents::shared().record("analytics", call, std::move(args));
}
}

void AnalyticsClient::setCrashReportsEnabled(bool enabled)
{
    record("setCrashReportsEnabled", {{"enabled", enabled}});
}

void AnalyticsClient::start(const std::string& appKey)
{
    record("start", {{"appKey", appKey}});
}

void AnalyticsClient::updateOnlineConfig()
{
    record("updateOnlineConfig");
}

void AnalyticsClient::beginPage(const std::string& name)
{
    record("beginPage", {{"name", name}});
}

void AnalyticsClient::endPage(const std::string& name)
{
    record("endPage", {{"name", name}});
}

void AnalyticsClient::event(const std::string& name, const nlohmann::json& attributes, bool sendNow)
{
    record("event", {{"name", name}, {"attributes", attributes}, {"sendNow", sendNow}});
}

void AnalyticsClient::signIn(const std::string& userId)
{
    record("signIn", {{"userId", userId}});
}

void AnalyticsClient::signOff()
{
    record("signOff");
}

} // namespace platform
