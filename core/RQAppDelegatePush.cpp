// Push messages: the push client's start and stop with the application's life
// cycle, the device's registration for remote notifications and with the
// account server, and the article a push message opens.
#include "core/RQAppDelegate.h"

#include "core/ArticlePageScreen.h"
#include "core/BaseNavigationController.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/DeviceIdItem.h"
#include "core/NewsListVO.h"
#include "core/PushArticlePayload.h"
#include "core/PushQuestionAlert.h"
#include "core/ScreenFactory.h"
#include "core/StringUtils.h"
#include "platform/clients/PushClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using platform::Settings;
using platform::UserDefaults;

// Does nothing while a client exists, so the call on each activation starts one only after stopSdk
// has cleared it. sdkStatus becomes 1 only when start returns a client; otherwise it stays 0 and
// the next activation tries again.
void RQAppDelegate::startSdkWith(const std::string& appId, const std::string& key, const std::string& secret)
{
    if (pushClient)
        return;
    sdkStatus = 0;
    appID = appId;
    appKey = key;
    appSecret = secret;
    clientId.clear();
    pushClient = platform::PushClient::start(appId, key, secret, "0.0.0",
                                             std::weak_ptr<platform::PushClientDelegate>(weak_from_this()));
    if (pushClient)
        sdkStatus = 1;
}

// Undoes startSdkWith on entering the background: the client stops, the status returns to 0 and
// the client id is cleared.
void RQAppDelegate::stopSdk()
{
    if (!pushClient)
        return;
    pushClient->stop();
    pushClient.reset();
    sdkStatus = 0;
    clientId.clear();
}

void RQAppDelegate::registerRemoteNotification()
{
    // The same value goes to the pair of calls from version 8 on and to the single older call
    // before it.
    constexpr int kBadgeSoundAlert = 7;
    auto& app = platform::Application::shared();
    if (platform::Device::systemMajorVersion() >= 8) {
        app.registerForRemoteNotifications();
        app.registerUserNotificationSettings(kBadgeSoundAlert);
    } else {
        app.registerForRemoteNotificationTypes(kBadgeSoundAlert);
    }
}

// The token is kept in pushDeviceToken, handed to a running push client and sent to the account
// server as "Uid" by uploadDevice.
void RQAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(platform::Application&, const std::string& token)
{
    pushDeviceToken = token;
    if (pushClient)
        pushClient->registerDeviceToken(pushDeviceToken);
    uploadDevice();
}

void RQAppDelegate::didFailToRegisterForRemoteNotificationsWithError(platform::Application&, const std::string&)
{
    if (pushClient)
        pushClient->registerDeviceToken("");
}

void RQAppDelegate::didReceiveRemoteNotification(platform::Application& app, const nlohmann::json&)
{
    // Arriving pushes only clear the badge; the payload is not read here.
    app.setApplicationIconBadgeNumber(0);
}

void RQAppDelegate::uploadDevice()
{
    // lat and lon are set by didUpdateLocation; until both exist GPS is sent empty, otherwise as
    // "lat,lon" with six decimals each.
    std::string gps = !lat.empty() && !lon.empty() ? lat + "," + lon : "";
    auto request = ConnectionManager::getFormDataRequest(Settings::value("CmsApiBaseUrl") + "Device/SaveDetailInfo");
    request->setRequestMethod("POST");
    // Only onFailed is set below, so a reply from the server is not read.
    request->setDelegate(weak_from_this());
    request->addPostValue("Key", Settings::value("DeviceRegistrationKey"));

    auto& defaults = UserDefaults::standard();
    // Phones before 7.0 have no keychain item for it and send the vendor identifier.
    std::string deviceId = platform::Device::systemMajorVersion() >= 7 ? DeviceIdItem::deviceId()
                                                                       : platform::Device::identifierForVendor();
    request->addPostValue("DeviceToken", deviceId);
    // The id sent as DeviceToken is also stored under both DeviceKey and UUID in user defaults.
    defaults.setString("DeviceKey", deviceId);
    defaults.setString("UUID", deviceId);

    request->addPostValue("telNumber", "");
    request->addPostValue("MobilePlat", StringUtils::getMachinaName());
    request->addPostValue("osVer", platform::Device::systemVersion());
    request->addPostValue("GPS", gps);
    request->addPostValue("MobileType", "1");
    request->addPostValue("ScreenPoint", screenPoint);
    request->addPostValue("NewspaperGroupIdx", Settings::value("NewspaperGroupIdx"));
    request->addPostValue("KeyType", "3");
    request->addPostValue("Uid", pushDeviceToken);
    request->onFailed = platform::weakCall(this, &RQAppDelegate::requestUploadDeviceFailed);
    request->startAsynchronous();
}

void RQAppDelegate::requestUploadDeviceFailed(platform::FormRequest&)
{
    // Shows the network warning only while the shared progress overlay is up.
    CommonInstance::removeHUDForNetWorkDisable();
}

void RQAppDelegate::pushClientDidReceivePayload(const std::string& id, const std::string&)
{
    payloadId = id;
    // payloadId is recorded even when no client is running to fetch the payload.
    if (!pushClient)
        return;
    auto bytes = pushClient->payload(id);
    // Only a non-empty payload that is valid UTF-8 becomes pushUrl and is offered to the reader
    // through PushQuestionAlert.
    if (!bytes || bytes->empty() || !platform::text::isValidUtf8(*bytes))
        return;
    pushUrl = *bytes;
    auto question = std::make_shared<PushQuestionAlert>(pushUrl, weak_from_this());
    question->show();
}

void RQAppDelegate::threadNotif(const std::string& text)
{
    // The parsing runs off the main thread; the screen is made on the main queue.
    std::weak_ptr<RQAppDelegate> weak = weak_from_this();
    // The thread holds the delegate weakly and keeps its own copy of the text; a text that
    // PushArticlePayload::parse rejects is dropped with nothing shown.
    platform::Thread::detach([weak, text] {
        auto payload = PushArticlePayload::parse(text);
        if (!payload)
            return;
        auto record = std::make_shared<NewsListVO>();
        record->newsType = payload->newsType;
        record->newsTitle = payload->newsTitle;
        record->newsID = payload->newsID;
        record->newsUrl = payload->newsUrl;
        platform::MainQueue::post(platform::weakCall(weak, &RQAppDelegate::getDetailView, record));
    });
}

void RQAppDelegate::getDetailView(const std::shared_ptr<NewsListVO>& record)
{
    // A push names the article by its path under the pages' server, or by a
    // whole web address.
    auto link = platform::Url::parse(record->newsUrl);
    // Anything that is not a web address gets CmsUiBaseUrl put in front as it stands, with no
    // separator added, so "news/1.html" becomes the base followed directly by "news/1.html".
    if (!link || !link->isWeb())
        record->newsUrl = Settings::value("CmsUiBaseUrl") + record->newsUrl;
    auto root = window ? window->rootViewController() : nullptr;
    // Without a window and a root controller there is nothing to present on, and the push is
    // dropped.
    if (!root)
        return;
    auto screen = ScreenFactory::make("NewsDetaViewController");
    auto* page = dynamic_cast<ArticlePageScreen*>(screen.get());
    // The screen is made by name; if it is not an ArticlePageScreen the push shows nothing.
    if (!page)
        return;
    page->setNewsListVO(record);
    page->setPushTag("PUSH");
    // The page sits in a navigation stack of its own, onto which its comments,
    // login and links push their screens; back dismisses the whole stack.
    root->presentViewController(std::make_shared<BaseNavigationController>(screen), true);
}

void RQAppDelegate::applicationDidEnterBackground(platform::Application&)
{
    stopSdk();
}

void RQAppDelegate::applicationWillEnterForeground(platform::Application& app)
{
    app.setApplicationIconBadgeNumber(0);
}

void RQAppDelegate::applicationDidBecomeActive(platform::Application&)
{
    // The keys are read from Settings on each activation; startSdkWith ignores the call while a
    // client is already running.
    startSdkWith(Settings::value("PushAppId"), Settings::value("PushAppKey"), Settings::value("PushAppSecret"));
}
