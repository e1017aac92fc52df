// The launch in its fixed order: the outside clients, the blocking loading of
// the newspaper group and the channel list, the first screen, the values
// written at every launch and the theme colour. The other concerns of the
// delegate live in files of their own: RQAppDelegateSession.cpp,
// RQAppDelegateLocation.cpp, RQAppDelegatePush.cpp, RQAppDelegateAdvert.cpp
// (the advert and the update offer) and RQAppDelegatePayment.cpp.
#include "core/RQAppDelegate.h"

#include <any>
#include <cstdio>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/ClassifiyBean.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/LoginViewController.h"
#include "core/NewspaperGroupReply.h"
#include "core/ServerReply.h"
#include "core/SessionTokenUrl.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

using platform::Settings;
using platform::UserDefaults;
namespace json = platform::json;

namespace {

// Six hex digits, the only form getChooseColor turns into a colour. Any stored colour that fails
// NewspaperGroupReply::isShowableColor is replaced by this value.
constexpr const char* kDefaultThemeColor = "e76414";
// The city that is current until location or the city chooser says otherwise.
constexpr const char* kFirstLaunchCity = "宁波";

using Columns = std::vector<std::shared_ptr<ClassifiyBean>>;

// The channels that parseClassifiyArr finds in a column-list reply. When resultData holds anything
// other than a channel vector, the result is the empty list, and callers read an empty list as no
// usable list.
Columns columnsOf(const std::string& text)
{
    ParseResultBean result = ConnectionManager::parseClassifiyArr(text);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an error
    // reply cannot throw here.
    if (const auto* columns = std::any_cast<Columns>(&result.resultData))
        return *columns;
    return {};
}

} // namespace

// The redirect guard, the reply hook and the address hiding come before any request is made. The
// group, stamp and list requests, and the login in login-first mode, run before the root screen is
// chosen, so that choice sees this run's isLoginFirst and isLogin.
bool RQAppDelegate::didFinishLaunchingWithOptions(platform::Application& app, const nlohmann::json& options)
{
    // Before the first request: no redirect may carry the session elsewhere,
    // and no answer but the servers' own reply passes for the outcome of a change.
    SessionTokenUrl::guardRedirects();
    ServerReply::install();
    // Nor may a picture of a page show it in the page's address.
    platform::WebView::setAddressShown(&SessionTokenUrl::withoutTokens);
    configureMallClient();
    initSharePlats();
    startStatistics();

    // Only systems older than major version 7 get the opaque black status bar; the style is not
    // touched on later ones.
    if (platform::Device::systemMajorVersion() < 7)
        app.setStatusBarStyle(platform::StatusBarStyle::BlackOpaque);

    platform::Size screen = platform::Device::screenSize();
    double scale = platform::Device::screenScale();
    char point[64];
    // Size in pixels, height first: a 375×667 screen at scale 2 gives "1334*750". The %0.0f format
    // rounds to whole pixels.
    std::snprintf(point, sizeof point, "%0.0f*%0.0f", screen.height * scale, screen.width * scale);
    screenPoint = point;

    auto& common = CommonInstance::instance();
    auto& defaults = UserDefaults::standard();
    // The values stored by the last run fill the shared state first. If the group request fails or
    // leaves a field out, the previous colour and switches stay in force.
    if (auto color = defaults.stringForKey("NewsPaperThemeColor"))
        common.hexColor = *color;
    if (auto loginFirst = defaults.stringForKey("NewsPaperIsLoginFirst"))
        common.isLoginFirst = *loginFirst;
    if (auto sendSMS = defaults.stringForKey("RegisterIsSendRegistSMS"))
        common.isSendRegistSMS = *sendSMS;

    // The advert request runs asynchronously. The group, stamp and list requests block, so the
    // switches and newsTitleArray are set before the window is built.
    loadAdvData();
    GetNewsPaperThemeColorUpdateDate();
    getClassifyLastUpdateDate();
    // This compares an optional, and a missing key never equals the text, so only an explicit
    // "autoLogin_true" starts the login.
    if (defaults.stringForKey("autoLogin") == "autoLogin_true")
        logInAction();

    window = std::make_shared<platform::Window>(platform::Device::screenBounds());
    window->setBackgroundColor(platform::Color::white());
    // Login-first mode with no session (the login was skipped or failed) starts on the login
    // screen inside a navigation controller. Every other case starts on the tab bar.
    if (common.loginFirstMode() && !common.isLogin) {
        window->setRootViewController(
            std::make_shared<platform::NavigationController>(std::make_shared<LoginViewController>()));
    } else {
        window->setRootViewController(std::make_shared<BaseTabBarController>());
    }

    initWithFirstData(app);
    window->makeKeyAndVisible();

    // The shared user record takes the stored token only when one exists; otherwise its token is
    // left as it is.
    if (auto token = defaults.stringForKey("loginToken"))
        common.userBean.loginToken = *token;

    startSdkWith(Settings::value("PushAppId"), Settings::value("PushAppKey"), Settings::value("PushAppSecret"));
    registerRemoteNotification();
    app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() - 1);

    // The push text the app was launched with sits at options.remoteNotification.url. Only a
    // non-empty string is opened, and it is also kept in pushUrl as the last push text.
    const nlohmann::json& url = json::member(json::member(options, "remoteNotification"), "url");
    if (url.is_string() && !url.get_ref<const std::string&>().empty()) {
        pushUrl = url.get<std::string>();
        common.isShowPushNews = true;
        threadNotif(pushUrl);
    }
    return true;
}

// The shop client takes its agent token, app id and secret from the settings, and the shop's own
// bar is hidden.
void RQAppDelegate::configureMallClient()
{
    platform::WebShopClient::Configuration configuration;
    configuration.debugLog = true;
    configuration.userAgent = Settings::value("MallUserAgentToken");
    configuration.version = "";
    configuration.appId = Settings::value("MallAppId");
    configuration.appSecret = Settings::value("MallAppSecret");
    configuration.payClientIp = "";
    configuration.shopBarHidden = true;
    platform::WebShopClient::configure(configuration);
}

// WeChat and QQ pass ShareLinkUrl as their last argument. Weibo passes the empty second key and
// WeiboRedirectUrl in that place. The WeChat app id is also registered directly with the WeChat
// client.
void RQAppDelegate::initSharePlats()
{
    auto& share = platform::ShareClient::shared();
    share.setAppKey(Settings::value("ShareAppKey"));
    std::string link = Settings::value("ShareLinkUrl");
    share.setPlatform("wechat", Settings::value("WeChatAppId"), Settings::value("WeChatAppSecret"), link);
    share.setPlatform("qq", Settings::value("QQAppId"), Settings::value("QQAppKey"), link);
    share.setPlatform("sina", Settings::value("WeiboAppKey"), "", Settings::value("WeiboRedirectUrl"));
    platform::WeChatClient::registerApp(Settings::value("WeChatAppId"));
}

void RQAppDelegate::startStatistics()
{
    // Crash reporting is switched on before the client starts.
    platform::AnalyticsClient::setCrashReportsEnabled(true);
    platform::AnalyticsClient::start(Settings::value("AnalyticsAppKey"));
    platform::AnalyticsClient::updateOnlineConfig();
}

std::shared_ptr<platform::FormRequest> RQAppDelegate::launchRequest(const std::string& url)
{
    auto request = ConnectionManager::getFormDataRequest(url);
    request->setRequestMethod("GET");
    // The request holds the delegate weakly. On a delegate not owned by a shared_ptr,
    // weak_from_this is empty.
    request->setDelegate(weak_from_this());
    return request;
}

// This request is blocking and has no failure handler, so a failed request leaves the values
// loaded from the defaults.
void RQAppDelegate::GetNewsPaperThemeColorUpdateDate()
{
    auto request = launchRequest(Settings::value("CmsApiBaseUrl") + "Newspaper/GetNewspaperGroup?Id=" +
                                 Settings::value("NewspaperGroupIdx"));
    request->onFinished = platform::weakCall(this, &RQAppDelegate::requestNewsPaperThemeColorFinished);
    request->startSynchronous();
}

void RQAppDelegate::requestNewsPaperThemeColorFinished(platform::FormRequest& request)
{
    // Only what the reply did send, and could be shown, replaces what is stored:
    // an error page, a refusal or a malformed colour keeps the colour and
    // switches. An empty colour is sent on purpose: the default colour.
    const NewspaperGroupReply settings = NewspaperGroupReply::read(request.responseString());
    auto& common = CommonInstance::instance();
    auto& defaults = UserDefaults::standard();
    if (settings.themeColor) {
        common.hexColor = *settings.themeColor;
        defaults.setString("NewsPaperThemeColor", common.hexColor);
    }
    if (!settings.loginFirst.is_null()) {
        common.isLoginFirst = json::textValue(settings.loginFirst);
        defaults.setObject("NewsPaperIsLoginFirst", settings.loginFirst);
    }
    if (settings.sendRegistSMS) {
        common.isSendRegistSMS = *settings.sendRegistSMS;
        defaults.setString("RegisterIsSendRegistSMS", common.isSendRegistSMS);
    }
}

// The stamp comes first; the list is fetched only when the stamp differs, is missing, or the cache
// holds no channels.
void RQAppDelegate::getClassifyLastUpdateDate()
{
    auto request = launchRequest(Settings::value("CmsWebApiBaseUrl") +
                                 "Article/GetClassifyLastUpdateDate?NewspaperIdx=" +
                                 Settings::value("NewspaperGroupIdx") + "&Type=4");
    request->onFinished = platform::weakCall(this, &RQAppDelegate::requestUpdateDateFinished);
    request->onFailed = platform::weakCall(this, &RQAppDelegate::requestUpdateDateFailed);
    request->startSynchronous();
}

void RQAppDelegate::requestUpdateDateFinished(platform::FormRequest& request)
{
    // A reply that does not parse becomes null. Its TimeStamp is then neither a number nor a
    // string, so the list is fetched with no stamp to store.
    const nlohmann::json reply = json::parse(request.responseString()).value_or(nullptr);
    const nlohmann::json& stamp = json::member(reply, "TimeStamp");
    // The stamp is cleared first, so a stamp left from an earlier round is never stored with this
    // list.
    pendingTimeStamp_ = nullptr;
    if (stamp.is_number() || stamp.is_string()) {
        const nlohmann::json stored = UserDefaults::standard().object("UpdateDateXMlData");
        // Both sides go through longValue before they are compared. With server stamp 1500 and
        // stored stamp 1500, the cached list is used.
        if (!stored.is_null() && json::longValue(stamp) == json::longValue(stored)) {
            useCachedColumns();
            // An unchanged stamp over an empty cache still has to fetch the list.
            if (!CommonInstance::instance().newsTitleArray.empty())
                return;
        }
        // This stamp is stored only once a list that names channels arrives. After a failed fetch
        // the old stamp stays, and the next launch compares against it again.
        pendingTimeStamp_ = stamp;
    }
    loadColumnXMlData();
}

void RQAppDelegate::requestUpdateDateFailed(platform::FormRequest&)
{
    // With no stamp, the list is still fetched, but a good list is cached without touching the
    // stored stamp.
    pendingTimeStamp_ = nullptr;
    loadColumnXMlData();
}

// Every outcome of this request ends with newsTitleArray set: either the fresh channels or the
// cached ones.
void RQAppDelegate::loadColumnXMlData()
{
    auto request = launchRequest(Settings::value("CmsWebApiBaseUrl") + "Article/Classify?Nid=" +
                                 Settings::value("NewspaperGroupIdx") + "&TypeId=4&pidx=-1");
    request->onFinished = platform::weakCall(this, &RQAppDelegate::requestColumnFinished);
    request->onFailed = platform::weakCall(this, &RQAppDelegate::requestColumnFailed);
    request->startSynchronous();
}

void RQAppDelegate::requestColumnFinished(platform::FormRequest& request)
{
    // Only a list that names channels replaces the cache and its stamp: an error
    // page or an empty reply must not wipe a good channel list.
    const std::string& text = request.responseString();
    Columns columns = columnsOf(text);
    if (columns.empty()) {
        useCachedColumns();
        return;
    }
    auto& defaults = UserDefaults::standard();
    // The raw reply text is cached, not the parsed channels, so useCachedColumns parses it again
    // with the same parser.
    defaults.setString("ColumnXMlData", text);
    if (!pendingTimeStamp_.is_null())
        defaults.setObject("UpdateDateXMlData", pendingTimeStamp_);
    pendingTimeStamp_ = nullptr;
    CommonInstance::instance().newsTitleArray = std::move(columns);
}

void RQAppDelegate::requestColumnFailed(platform::FormRequest&)
{
    useCachedColumns();
}

void RQAppDelegate::useCachedColumns()
{
    // A missing cache is parsed as the empty text.
    CommonInstance::instance().newsTitleArray =
        columnsOf(UserDefaults::standard().stringForKey("ColumnXMlData").value_or(""));
}

void RQAppDelegate::initWithFirstData(platform::Application&)
{
    auto& defaults = UserDefaults::standard();
    // This runs only while no default city is stored. The first-launch city's code is stored only
    // when the city list knows that city, but its name is always stored.
    if (defaults.object("defaultcitycode").is_null()) {
        std::string code = getCityCodeByCity(kFirstLaunchCity);
        if (!code.empty())
            defaults.setString("defaultcitycode", code);
        defaults.setString("defaultcityname", kFirstLaunchCity);
    }
    // The last run's location results are dropped, so each launch resolves its city afresh.
    defaults.removeObject("locationcitycode");
    defaults.removeObject("locationcityname");

    startLocating();
    getNewspaperInfo();

    // iRate counts launches. When it is absent, "1" is stored and iRatNum stays 0. A stored "4"
    // gives iRatNum 5, stored as "5". The rating answers later set it to "100" or "3".
    if (defaults.object("iRate").is_null()) {
        defaults.setString("iRate", "1");
    } else {
        iRatNum = static_cast<int>(defaults.integerForKey("iRate")) + 1;
        defaults.setString("iRate", std::to_string(iRatNum));
    }
    defaults.setString("Launch", "firstLaunch");
    defaults.setString("UpdateWeather", "firstGetWeather");

    // A flag of big, middle or small sets systemFont to 19, 17 or 14, and any other value leaves
    // systemFont as it is. An absent flag is stored as "middle", but systemFont is not changed for
    // this run.
    if (auto font = defaults.stringForKey("newsFontFlg")) {
        auto& common = CommonInstance::instance();
        if (*font == "big")
            common.systemFont = 19;
        else if (*font == "middle")
            common.systemFont = 17;
        else if (*font == "small")
            common.systemFont = 14;
    } else {
        defaults.setString("newsFontFlg", "middle");
    }
    // Picture downloading is stored as "close" when the flag was never set.
    if (defaults.object("downloadPictureFlg").is_null())
        defaults.setString("downloadPictureFlg", "close");
}

platform::Color RQAppDelegate::getChooseColor()
{
    auto& common = CommonInstance::instance();
    // The colour code is exactly six hex digits; anything else the server or an
    // earlier run left becomes the outlet's default colour.
    if (!NewspaperGroupReply::isShowableColor(common.hexColor))
        common.hexColor = kDefaultThemeColor;
    auto channel = [&](std::size_t at) { return std::stoi(common.hexColor.substr(at, 2), nullptr, 16); };
    // Each pair of digits is read as one channel: "1a2b3c" gives 26, 43 and 60.
    return platform::Color::rgb255(channel(0), channel(2), channel(4));
}
