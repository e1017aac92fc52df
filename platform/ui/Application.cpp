/*
 * Keeps the one application object: the windows that Window registers with it, the URLs asked for,
 * the notification settings and the lifecycle state. Most lifecycle calls set the state, then tell
 * the delegate if there is one, then post the matching notification on the default center, so
 * observers hear after the delegate. Launch and entering the foreground both end in becomeActive,
 * and entering the background from Active passes through resignActive.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {
// Everything before the first colon, lower-cased: "Tel:x" gives "tel"; a text without a colon
// gives an empty scheme, which canOpenURL refuses.
std::string schemeOf(const std::string& url)
{
    auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : text::toLower(url.substr(0, colon));
}
} // namespace

Application& Application::shared()
{
    // Built on first use and kept until the program ends; reset clears it rather than replacing
    // it.
    static Application app;
    return app;
}

void Application::addWindow(const std::shared_ptr<Window>& window)
{
    // A window shown again keeps its first place in the list.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end())
        windows_.push_back(window);
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window)
{
    addWindow(window);
    keyWindow_ = window;
}

std::shared_ptr<Window> Application::topWindow() const
{
    std::shared_ptr<Window> top;
    for (const auto& w : windows_)
        if (!w->isHidden() && (!top || w->windowLevel() >= top->windowLevel()))
            top = w;
    return top;
}

std::vector<std::shared_ptr<Window>> Application::shownWindows() const
{
    std::vector<std::shared_ptr<Window>> shown;
    for (const auto& w : windows_)
        if (!w->isHidden())
            shown.push_back(w);
    // stable_sort keeps the first-shown order among windows of equal level.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return shown;
}

bool Application::canOpenURL(const std::string& url) const
{
    std::string scheme = schemeOf(url);
    if (scheme.empty() || !isValidURL(url))
        return false;
    if (scheme == "http" || scheme == "https")
        return true;
    // Installed schemes match whatever their case, as the URL's scheme is already lower-case.
    return std::any_of(installedSchemes_.begin(), installedSchemes_.end(),
                       [&](const std::string& s) { return text::toLower(s) == scheme; });
}

bool Application::isValidURL(const std::string& url)
{
    static const std::string kAllowed = "-_.!~*'();/?:@&=+$,#%";
    int fragments = 0;
    for (std::size_t i = 0; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (std::isalnum(c))
            continue;
        if (kAllowed.find(static_cast<char>(c)) == std::string::npos || c == 0)
            return false;
        if (c == '#' && ++fragments > 1)
            return false;
        // A percent sign needs two hex digits after it: "a%20b" passes, while "a%2" fails because
        // the escape runs past the end.
        if (c == '%' && (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1]))
                         || !std::isxdigit(static_cast<unsigned char>(url[i + 2]))))
            return false;
    }
    return true;
}

bool Application::openURL(const std::string& url)
{
    // The URL is recorded even when it cannot open or is not a URL at all.
    openedURLs_.push_back(url);
    return canOpenURL(url);
}

bool Application::launch(const nlohmann::json& options)
{
    state_ = ApplicationState::Inactive;
    // Without a delegate the launch counts as successful; the app becomes active whatever the
    // delegate answers.
    bool ok = delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, options) : true;
    becomeActive();
    return ok;
}

void Application::resignActive()
{
    state_ = ApplicationState::Inactive;
    if (delegate_)
        delegate_->applicationWillResignActive(*this);
    NotificationCenter::defaultCenter().post(WillResignActiveNotification);
}

void Application::enterBackground()
{
    // From Active the app resigns first, so the delegate hears will-resign before
    // did-enter-background.
    if (state_ == ApplicationState::Active)
        resignActive();
    state_ = ApplicationState::Background;
    if (delegate_)
        delegate_->applicationDidEnterBackground(*this);
    NotificationCenter::defaultCenter().post(DidEnterBackgroundNotification);
}

void Application::enterForeground()
{
    state_ = ApplicationState::Inactive;
    if (delegate_)
        delegate_->applicationWillEnterForeground(*this);
    NotificationCenter::defaultCenter().post(WillEnterForegroundNotification);
    becomeActive();
}

void Application::becomeActive()
{
    state_ = ApplicationState::Active;
    if (delegate_)
        delegate_->applicationDidBecomeActive(*this);
    NotificationCenter::defaultCenter().post(DidBecomeActiveNotification);
}

void Application::terminate()
{
    if (delegate_)
        delegate_->applicationWillTerminate(*this);
    NotificationCenter::defaultCenter().post(WillTerminateNotification);
    // The state changes only after the delegate and observers have been told.
    state_ = ApplicationState::NotRunning;
}

void Application::receiveMemoryWarning()
{
    if (delegate_)
        delegate_->applicationDidReceiveMemoryWarning(*this);
}

bool Application::handleOpenURL(const std::string& url, const std::string& sourceApplication)
{
    // Without a delegate no URL is handled.
    return delegate_ && delegate_->openURL(*this, url, sourceApplication);
}

void Application::deliverDeviceToken(const std::string& token)
{
    if (delegate_)
        delegate_->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void Application::failRemoteRegistration(const std::string& error)
{
    if (delegate_)
        delegate_->didFailToRegisterForRemoteNotificationsWithError(*this, error);
}

void Application::receiveRemoteNotification(const nlohmann::json& payload)
{
    if (delegate_)
        delegate_->didReceiveRemoteNotification(*this, payload);
}

void Application::reset()
{
    // Windows and the delegate may hold screens whose destructors post; let them go last.
    auto windows = std::move(windows_);
    auto delegate = std::move(delegate_);
    *this = Application();
    // The application already holds only defaults here, so code run by these destructors sees no
    // windows and no delegate.
    windows.clear();
    delegate.reset();
}

} // namespace platform
