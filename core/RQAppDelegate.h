#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/clients/PushClientDelegate.h"
#include "platform/device/LocationManagerDelegate.h"
#include "platform/device/ReverseGeocoderDelegate.h"
#include "platform/graphics/Color.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ApplicationDelegate.h"

struct NewsPaperInfoBean;
struct NewsListVO;

namespace platform {
class FormRequest;
class Hud;
class LocationManager;
class PushClient;
class Window;
} // namespace platform

// The application delegate: the launch in its fixed order, the loading done
// before the first screen shows (the newspaper group with its switches and the
// channel list), the values written at every launch, the theme colour and the
// application's life-cycle callbacks; the launch advert, the newspaper record
// with its update offer and the answers of the alerts it shows; and the
// location of the phone, resolved once per launch to the current city; and
// push messages with the device's registration for them; and the URLs other
// apps open in this one, with the payment results they carry.
//
// One class, one source file per concern, named for it: RQAppDelegate.cpp (the
// launch), RQAppDelegateSession.cpp, RQAppDelegateAdvert.cpp (the advert and
// the update offer), RQAppDelegateLocation.cpp, RQAppDelegatePush.cpp and
// RQAppDelegatePayment.cpp. The declarations below are grouped the same way.
//
// Made with std::make_shared; its requests hold it weakly, so a delegate that
// is gone hears nothing more.
class RQAppDelegate : public platform::ApplicationDelegate,
                      public platform::PushClientDelegate,
                      public platform::LocationManagerDelegate,
                      public platform::ReverseGeocoderDelegate,
                      public platform::AlertViewDelegate,
                      public std::enable_shared_from_this<RQAppDelegate> {
public:
    // The plain initialiser sets up nothing; all set-up happens in the launch.
    RQAppDelegate() = default;

    // ---- The launch (RQAppDelegate.cpp)

    // The launch; always answers true.
    bool didFinishLaunchingWithOptions(platform::Application& app, const nlohmann::json& options) override;

    // Set-up of the outside clients with the keys of the settings.
    void configureMallClient();
    void initSharePlats();
    void startStatistics();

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

    // The values written at every launch; it starts locating and the
    // background newspaper-info request.
    void initWithFirstData(platform::Application& app);

    // The theme colour that every coloured element takes: the shared state's
    // six hex digits, which become "e76414" when they are missing or malformed.
    static platform::Color getChooseColor();

    // ---- The session (RQAppDelegateSession.cpp)

    // The automatic login with the stored user name and password: blocking in
    // login-first mode, so that the launch knows whether a session exists
    // before it picks the first screen; asynchronous otherwise. Skipped when
    // no password is stored.
    void logInAction();
    // A good reply signs the reader in for this run and keeps the new token;
    // anything else changes nothing, so the next launch tries again.
    void requestlogInActionFinished(platform::FormRequest& request);

    // ---- The advert and the update offer (RQAppDelegateAdvert.cpp)

    // The launch advert, requested asynchronously.
    void loadAdvData();
    void requestAdvNewsFinished(platform::FormRequest& request);

    // The background newspaper-info request, whose record carries the update offer.
    void getNewspaperInfo();
    void requestNewsPaperInfoFinished(platform::FormRequest& request);
    void requestNewsPaperInfoFailed(platform::FormRequest& request);

    // The answers of the alerts shown with this delegate as theirs, told apart
    // by tag: 102 the update offer, 1000 the push question, any other a rating answer.
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;

    // ---- The location (RQAppDelegateLocation.cpp)

    // The location manager, made on first use (best accuracy, every movement,
    // this delegate as its delegate) and kept.
    std::shared_ptr<platform::LocationManager> locationManager();
    void setLocationManager(std::shared_ptr<platform::LocationManager> manager);

    void didChangeAuthorization(platform::LocationManager& manager, platform::LocationAuthorization status) override;
    // A fix: its coordinates are kept whatever its age; the first fresh one
    // stops locating and is turned into a city.
    void didUpdateLocation(platform::LocationManager& manager, const platform::Location& location,
                           const std::optional<platform::Location>& previous) override;
    void didFail(platform::LocationManager& manager, const std::string& error) override;
    void didFindPlacemark(platform::ReverseGeocoder& geocoder, const platform::Placemark& placemark) override;
    // The phone's geocoder found nothing: the web geocoding service is asked instead.
    void didFail(platform::ReverseGeocoder& geocoder, const std::string& error) override;

    // The weather code of the first listed city of the first listed province
    // that match the names, or the empty text. A listed province matches when
    // its name holds `province`; a listed city when `city` holds its name
    // (both regardless of letter case), so the geocoder's "浙江" and "宁波市"
    // find 浙江省 and 宁波. An empty name matches nothing.
    static std::string getCityCode(const std::string& province, const std::string& city);
    // The code of the first listed city, over all provinces in list order, whose
    // name `city` holds; the empty text when none does.
    static std::string getCityCodeByCity(const std::string& city);

    // ---- Push messages (RQAppDelegatePush.cpp)

    // The push client: started at launch and on every activation, stopped in the background.
    void startSdkWith(const std::string& appId, const std::string& appKey, const std::string& appSecret);
    void stopSdk();
    void registerRemoteNotification();

    // The platform's answer to the registration: the device token (lower-case
    // hex) goes to the push client and the device is registered with the
    // server; on failure the push client gets the empty token.
    void didRegisterForRemoteNotificationsWithDeviceToken(platform::Application& app,
                                                          const std::string& token) override;
    void didFailToRegisterForRemoteNotificationsWithError(platform::Application& app,
                                                          const std::string& error) override;
    // A notification the platform shows itself only clears the badge.
    void didReceiveRemoteNotification(platform::Application& app, const nlohmann::json& payload) override;

    // Registers the device, its device id and push token with the account server.
    void uploadDevice();
    void requestUploadDeviceFailed(platform::FormRequest& request);

    // A push message while the app runs: the reader is asked whether to open it.
    void pushClientDidReceivePayload(const std::string& payloadId, const std::string& appId) override;
    // Parses a push text on a thread of its own and opens its article; a text
    // that is not a push article opens nothing.
    void threadNotif(const std::string& text);
    // Presents the article screen for a pushed article, on the window's root screen.
    void getDetailView(const std::shared_ptr<NewsListVO>& record);

    // The life cycle: the push client stops in the background and starts again
    // on activation; coming to the foreground clears the badge.
    void applicationDidEnterBackground(platform::Application& app) override;
    void applicationWillEnterForeground(platform::Application& app) override;
    void applicationDidBecomeActive(platform::Application& app) override;

    // ---- URLs from other apps and payment results (RQAppDelegatePayment.cpp)

    // Another app opened one of this app's URLs: the Alipay wallet's return
    // (host "safepay", from any app) goes to the Alipay client, a WeChat
    // payment return is read here, and everything else (shares and sign-ins of
    // WeChat, QQ and Weibo) goes to the share client.
    bool openURL(platform::Application& app, const std::string& url, const std::string& sourceApplication) override;
    // Hands the wallet's return URL to the Alipay client, whose result comes to AlipayDoWithResult.
    void AlipayResp(const std::string& url);
    // An Alipay result dictionary: 9000 is paid and confirmed with the server;
    // 8000, 4000, 6001 and 6002 are told in an alert; other values do nothing.
    // Works on a plainly made delegate too (the payment view keeps one).
    void AlipayDoWithResult(const nlohmann::json& result);
    // A WeChat payment return: its query's "ret" 0 is paid and confirmed, -2
    // cancelled, any other value (a value that is no integer included) failed;
    // a return without "ret" does nothing.
    void onRespUrl(const std::string& url);
    // Confirms the order of "OrderId" with the account server; a reply whose
    // "Code" reads 0 posts "NotificationPayMoneySucceed" with its "Data".
    void RequestJudgeSue();
    void requestPayMoneySucFinished(platform::FormRequest& request);
    void requestPayMoneySucFailed(platform::FormRequest& request);
    // The share report "Article/PostShare" for a ContentRefDic with its
    // "ShareType"; its reply is not read and a failure is not shown.
    void RequestPostShare(const nlohmann::json& shareDic);

    // The application window; other screens replace its root (login-first
    // login, logout, invitation code).
    std::shared_ptr<platform::Window> window;
    // The screen size in pixels, "height*width", for device registration.
    std::string screenPoint;
    // The launch counter of "iRate".
    int iRatNum = 0;
    // The last push text: the one the app was started with or the last message that arrived.
    std::string pushUrl;
    // The address of the newer app version that the update alert offers.
    std::string downLink;
    // The platform's push device token as lower-case hex.
    std::string pushDeviceToken;
    // The id of the last payload the push client announced.
    std::string payloadId;

    std::shared_ptr<platform::PushClient> pushClient;
    std::string appID;
    std::string appKey;
    std::string appSecret;
    std::string clientId;
    int sdkStatus = 0;

    // The current city as the delegate knows it; the city chooser sets it too.
    std::string strCityCode;
    std::string strCityName;
    // The last fix's latitude and longitude with six decimals.
    std::string lat;
    std::string lon;
    // A fresh fix has been taken (false again after a failure).
    bool checkLocationService = false;
    // Location has settled one way or the other: fix, failure or refusal.
    bool locationServiceFig = false;
    // The progress indicator of the running payment confirmation.
    std::shared_ptr<platform::Hud> weakProgressHUD;

private:
    // A GET request of the launch, with this delegate as its delegate.
    std::shared_ptr<platform::FormRequest> launchRequest(const std::string& url);
    // The channels of the cached column list, into the shared state.
    void useCachedColumns();

    // Starts locating, or, when location is refused, says so and falls back.
    void startLocating();
    // The stored default city becomes the current city.
    void useDefaultCity();
    // A geocoded province and city become the current city when listed.
    void resolveCity(const std::string& province, const std::string& city);
    // A payment alert with the empty title and one button; this delegate answers it.
    void showPaymentAlert(const std::string& message, const std::string& button);
    // The update offer for the first version entry of type 1, when it is newer.
    void offerUpdate(const NewsPaperInfoBean& info);

    std::shared_ptr<platform::LocationManager> locationManager_;

    // The time stamp of the column list being fetched, stored once the list has come.
    nlohmann::json pendingTimeStamp_;
};
