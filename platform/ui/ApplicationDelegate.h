#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Application;

// The app's side of the application's lifecycle. Every method has an empty
// default body (answers true where an answer is asked).
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // `options` holds what the app was launched with, such as {"remoteNotification": {...}}.
    virtual bool didFinishLaunchingWithOptions(Application& app, const nlohmann::json& options)
    {
        (void)app;
        (void)options;
        return true;
    }
    virtual void applicationWillResignActive(Application& app) { (void)app; }
    virtual void applicationDidEnterBackground(Application& app) { (void)app; }
    virtual void applicationWillEnterForeground(Application& app) { (void)app; }
    virtual void applicationDidBecomeActive(Application& app) { (void)app; }
    virtual void applicationWillTerminate(Application& app) { (void)app; }
    virtual void applicationDidReceiveMemoryWarning(Application& app) { (void)app; }
    // Another app opened one of this app's URLs; answers whether it was handled.
    virtual bool openURL(Application& app, const std::string& url, const std::string& sourceApplication)
    {
        (void)app;
        (void)url;
        (void)sourceApplication;
        return false;
    }
    // The device token as lower-case hex, once registration for remote notifications succeeds.
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application& app, const std::string& token)
    {
        (void)app;
        (void)token;
    }
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application& app, const std::string& error)
    {
        (void)app;
        (void)error;
    }
    virtual void didReceiveRemoteNotification(Application& app, const nlohmann::json& payload)
    {
        (void)app;
        (void)payload;
    }
};

} // namespace platform
