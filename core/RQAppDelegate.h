#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/clients/PushClientDelegate.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ApplicationDelegate.h"

namespace platform {
class FormRequest;
class PushClient;
class Window;
} // namespace platform

// The application delegate: the launch in its fixed order, the loading done
// before the first screen shows (the newspaper group with its switches and the
// channel list), the values written at every launch, the theme colour and the
// application's life-cycle callbacks.
//
// Made with std::make_shared; its requests hold it weakly, so a delegate that
// is gone hears nothing more.
class RQAppDelegate : public platform::ApplicationDelegate,
                      public platform::PushClientDelegate,
                      public std::enable_shared_from_this<RQAppDelegate> {
public:
    // The plain initialiser sets up nothing; all set-up happens in the launch.
    RQAppDelegate() = default;

    // The launch; always answers true.
    bool didFinishLaunchingWithOptions(platform::Application& app, const nlohmann::json& options) override;

    // Set-up of the outside clients with the keys of the settings.
    void configureMallClient();
    void initSharePlats();
    void startStatistics();

    // The launch advert, requested asynchronously.
    void loadAdvData();
    void requestAdvNewsFinished(platform::FormRequest& request);

    // The newspaper group, requested blocking: theme colour and server switches.
    void GetNewsPaperThemeColorUpdateDate();
    void requestNewsPaperThemeColorFinished(platform::FormRequest& request);

    // The column-list road, all blocking: the time stamp, then the list when needed.
    void getClassifyLastUpdateDate();
    void requestUpdateDateFinished(platform::FormRequest& request);
    void requestUpdateDateFailed(platform::FormRequest& request);
    void loadColumnXMlData();
    void requestColumnFinished(platform::FormRequest& request);
    void requestColumnFailed(platform::FormRequest& request);

    // The values written at every launch, and the background newspaper-info request.
    void initWithFirstData(platform::Application& app);
    void getNewspaperInfo();
    void requestNewsPaperInfoFinished(platform::FormRequest& request);
    void requestNewsPaperInfoFailed(platform::FormRequest& request);

    // The theme colour that every coloured element takes: the shared state's
    // six hex digits, which become "e76414" when they are missing or malformed.
    static platform::Color getChooseColor();

    // The push client: started at launch and on every activation, stopped in the background.
    void startSdkWith(const std::string& appId, const std::string& appKey, const std::string& appSecret);
    void stopSdk();
    void registerRemoteNotification();

    void applicationDidEnterBackground(platform::Application& app) override;
    void applicationWillEnterForeground(platform::Application& app) override;
    void applicationDidBecomeActive(platform::Application& app) override;

    // The application window; other screens replace its root (login-first
    // login, logout, invitation code).
    std::shared_ptr<platform::Window> window;
    // The screen size in pixels, "height*width", for device registration.
    std::string screenPoint;
    // The launch counter of "iRate".
    int iRatNum = 0;
    // The push text the app was started with.
    std::string pushUrl;

    std::shared_ptr<platform::PushClient> pushClient;
    std::string appID;
    std::string appKey;
    std::string appSecret;
    std::string clientId;
    int sdkStatus = 0;

    // The current city as the delegate knows it; the city chooser sets it too.
    std::string strCityCode;
    std::string strCityName;

private:
    // A GET request of the launch, with this delegate as its delegate.
    std::shared_ptr<platform::FormRequest> launchRequest(const std::string& url);
    // The channels of the cached column list, into the shared state.
    void useCachedColumns();

    // The time stamp of the column list being fetched, stored once the list has come.
    nlohmann::json pendingTimeStamp_;
};
