#include "platform/net/NetSettings.h"

#include <atomic>
#include <mutex>

namespace platform {

namespace {
std::atomic<double> scale{1.0};
std::mutex mutex;
std::string authorityFile;
NetSettings::RedirectRuleMaker redirectRuleMaker;
std::function<void(const std::string&)> requestObserver;
} // namespace

double NetSettings::timeoutScale()
{
    return scale.load();
}

void NetSettings::setTimeoutScale(double value)
{
    scale.store(value > 0 ? value : 1.0);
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
