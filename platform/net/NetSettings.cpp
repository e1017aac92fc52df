#include "platform/net/NetSettings.h"

#include <atomic>
#include <mutex>

namespace platform {

namespace {
std::atomic<double> scale{1.0};
std::mutex mutex;
std::string authorityFile;
NetSettings::RedirectRuleMaker redirectRuleMaker;
NetSettings::TimeoutScaleRule timeoutScaleRule;
std::function<void(const std::string&)> requestObserver;
NetSettings::ReplyRule replyRule;
} // namespace

double NetSettings::timeoutScale()
{
    return scale.load();
}

void NetSettings::setTimeoutScale(double value)
{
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
    return !rule || rule(status, text);
}

void NetSettings::setRequestObserver(std::function<void(const std::string& url)> observer)
{
    std::lock_guard lock(mutex);
    requestObserver = std::move(observer);
}

void NetSettings::requestStarting(const std::string& url)
{
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(mutex);
        observer = requestObserver;
    }
    if (observer)
        observer(url);
}

} // namespace platform
