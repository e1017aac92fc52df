#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/ApplicationDelegate.h"

namespace platform {

class Window;

enum class ApplicationState { NotRunning, Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent, BlackOpaque };

// The one application object: its windows and key window, badge, status bar,
// the URLs it asked to open, and the lifecycle events that the runner or a test
// sends it, which reach the app delegate and the notification center.
class Application {
public:
    static constexpr const char* DidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* WillResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char* DidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* WillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* WillTerminateNotification = "ApplicationWillTerminateNotification";

    static Application& shared();

    // The app delegate lives as long as the application.
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }

    // Windows that have been shown, in the order they were first shown.
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    // The shown window of the highest level (the latest shown among equals).
    std::shared_ptr<Window> topWindow() const;
    // The windows not hidden, lowest level first (the earlier shown first among
    // equals): the order in which they lie on the screen, back to front.
    std::vector<std::shared_ptr<Window>> shownWindows() const;

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number) { badge_ = number < 0 ? 0 : number; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivity_ = visible; }

    // Opening other apps: every URL asked for is recorded; it opens when its scheme
    // is installed (http and https always are).
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    // The phone's rule for a URL text: only the characters a URL may hold
    // (letters, digits and - _ . ! ~ * ' ( ) ; / ? : @ & = + $ , #), each "%"
    // starting a two-digit escape, and at most one "#". Any other text (a blank,
    // a Chinese character, a quote) makes no URL, so nothing opens.
    static bool isValidURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void setInstalledSchemes(std::vector<std::string> schemes) { installedSchemes_ = std::move(schemes); }

    // Remote notifications. The kinds of notification the app may show are a
    // mask of badge 1, sound 2 and alert 4: from system 8.0 on the app registers
    // and then asks for the kinds in its notification settings; before 8.0 it
    // registers for the kinds in one call. The device token, or the failure,
    // comes through deliverDeviceToken or failRemoteRegistration.
    bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
    void registerForRemoteNotifications() { registeredForRemote_ = true; }
    void registerUserNotificationSettings(int types) { notificationTypes_ = types; }
    void registerForRemoteNotificationTypes(int types)
    {
        registeredForRemote_ = true;
        notificationTypes_ = types;
    }
    int notificationTypes() const { return notificationTypes_; }

    ApplicationState applicationState() const { return state_; }

    // Lifecycle events, as the system would send them.
    bool launch(const nlohmann::json& options = nlohmann::json::object());
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();
    void receiveMemoryWarning();
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication = "");
    void deliverDeviceToken(const std::string& token);
    void failRemoteRegistration(const std::string& error);
    void receiveRemoteNotification(const nlohmann::json& payload);

    // Forgets windows, delegate and settings (between tests).
    void reset();

private:
    friend class Window;
    Application() = default;
    void addWindow(const std::shared_ptr<Window>& window);
    void setKeyWindow(const std::shared_ptr<Window>& window);

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::shared_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    int badge_ = 0;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool networkActivity_ = false;
    std::vector<std::string> openedURLs_;
    std::vector<std::string> installedSchemes_;
    bool registeredForRemote_ = false;
    int notificationTypes_ = 0;
    ApplicationState state_ = ApplicationState::NotRunning;
};

} // namespace platform
