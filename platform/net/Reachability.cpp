/*
 * Holds one general status and per-host overrides behind one mutex; a host's own entry wins, and
 * setting the general status drops every override.
 */
#include "platform/net/Reachability.h"

#include <map>
#include <mutex>

namespace platform {

namespace {
struct State {
    std::mutex mutex;
    int status = Reachability::kViaWiFi;
    std::map<std::string, int> hosts;
};

State& state()
{
    static State instance;
    return instance;
}
} // namespace

int Reachability::statusForHost(const std::string& host)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto found = s.hosts.find(host);
    // A host with no entry reads the general status: after setStatus("a", 0) only "a" reads 0,
    // every other host still reads the general one.
    return found == s.hosts.end() ? s.status : found->second;
}

void Reachability::setStatus(int status)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.status = status;
    s.hosts.clear();
}

void Reachability::setStatus(const std::string& host, int status)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.hosts[host] = status;
}

void Reachability::reset()
{
    setStatus(kViaWiFi);
}

} // namespace platform
