/*
 * Keeps the process-wide HTTP settings in namespace statics. One mutex guards the authority file
 * and the three rules; each lookup copies its rule under the lock and calls the copy after
 * releasing it, so a rule runs unlocked and may itself change the settings. The observers have
 * their own shared mutex: calls hold it shared, adding and removing hold it alone, so a removal
 * waits out the calls under way.
 */
#include "platform/net/NetSettings.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace platform {

namespace {
std::atomic<double> scale{1.0};
std::mutex mutex;
std::string authorityFile;
NetSettings::RedirectRuleMaker redirectRuleMaker;
NetSettings::TimeoutScaleRule timeoutScaleRule;
// The request observers, by key, in the order added. Calls hold the lock
// shared, so that a removal waits until no call of the observer is under way.
std::shared_mutex observersMutex;
std::vector<std::pair<unsigned long long, NetSettings::RequestObserver>> requestObservers;
unsigned long long lastObserverKey = 0;
NetSettings::ReplyRule replyRule;
} // namespace

double NetSettings::timeoutScale()
{
    return scale.load();
}

void NetSettings::setTimeoutScale(double value)
{
    // Zero, negative and NaN factors all fall back to 1.0, since each fails the comparison.
    scale.store(value > 0 ? value : 1.0);
}

void NetSettings::setTimeoutScaleRule(TimeoutScaleRule rule)
{
    std::lock_guard lock(mutex);
    timeoutScaleRule = std::move(rule);
}

double NetSettings::timeoutScaleFor(const Url& requested)
{
    TimeoutScaleRule rule;
    {
        std::lock_guard lock(mutex);
        rule = timeoutScaleRule;
    }
    // A rule's nothing, or a factor of zero or less, leaves the process-wide factor.
    if (rule)
        if (std::optional<double> own = rule(requested); own && *own > 0)
            return *own;
    return timeoutScale();
}

std::string NetSettings::certificateAuthorityFile()
{
    std::lock_guard lock(mutex);
    return authorityFile;
}

void NetSettings::setCertificateAuthorityFile(std::string path)
{
    std::lock_guard lock(mutex);
    authorityFile = std::move(path);
}

void NetSettings::setRedirectRuleMaker(RedirectRuleMaker maker)
{
    std::lock_guard lock(mutex);
    redirectRuleMaker = std::move(maker);
}

NetSettings::RedirectRule NetSettings::redirectRuleFor(const Url& requested)
{
    RedirectRuleMaker maker;
    {
        std::lock_guard lock(mutex);
        maker = redirectRuleMaker;
    }
    return maker ? maker(requested) : RedirectRule();
}

void NetSettings::setReplyRule(ReplyRule rule)
{
    std::lock_guard lock(mutex);
    replyRule = std::move(rule);
}

bool NetSettings::isReply(int status, std::string_view text)
{
    ReplyRule rule;
    {
        std::lock_guard lock(mutex);
        rule = replyRule;
    }
    // With no rule set, every answer counts as the server's reply.
    return !rule || rule(status, text);
}

NetSettings::RequestObservation NetSettings::addRequestObserver(RequestObserver observer)
{
    // An empty observer is not added; its handle is inactive, with key 0.
    if (!observer)
        return {};
    std::unique_lock lock(observersMutex);
    // Keys start at 1, so that 0 can mark a handle with no observer.
    requestObservers.emplace_back(++lastObserverKey, std::move(observer));
    return RequestObservation(lastObserverKey);
}

std::size_t NetSettings::requestObserverCount()
{
    std::shared_lock lock(observersMutex);
    return requestObservers.size();
}

void NetSettings::requestStarting(const std::string& url)
{
    std::shared_lock lock(observersMutex);
    for (const auto& [key, observer] : requestObservers)
        observer(url);
}

NetSettings::RequestObservation& NetSettings::RequestObservation::operator=(RequestObservation&& other) noexcept
{
    if (this != &other) {
        remove();
        // Its own observer goes first, so a handle moved over never leaves one behind.
        key_ = std::exchange(other.key_, 0);
    }
    return *this;
}

void NetSettings::RequestObservation::remove()
{
    // A default or moved-from handle has nothing to remove.
    if (key_ == 0)
        return;
    std::unique_lock lock(observersMutex);
    std::erase_if(requestObservers, [key = key_](const auto& entry) { return entry.first == key; });
    key_ = 0;
}

} // namespace platform
