#include "core/RQAppDelegate.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/ArticlePageScreen.h"
#include "core/BaseTabBarController.h"
#include "core/ClassifiyBean.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/JSONUtil.h"
#include "core/DeviceIdItem.h"
#include "core/LoginPasswordItem.h"
#include "core/LoginRequest.h"
#include "core/LoginViewController.h"
#include "core/NewsListBO.h"
#include "core/NewsListVO.h"
#include "core/PushArticlePayload.h"
#include "core/PushQuestionAlert.h"
#include "core/ReplyCode.h"
#include "core/ScreenFactory.h"
#include "core/StringUtils.h"
#include "core/MessageTool.h"
#include "core/UserActionForm.h"
#include "platform/clients/AlipayClient.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/PushClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/clients/WebShopClient.h"
#include "platform/device/LocationManager.h"
#include "platform/device/ReverseGeocoder.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

using platform::Settings;
using platform::UserDefaults;
namespace json = platform::json;

namespace {

constexpr const char* kDefaultThemeColor = "e76414";
// The city that is current until location or the city chooser says otherwise.
constexpr const char* kFirstLaunchCity = "宁波";
constexpr int kUpdateAlertTag = 102;
// The host of the Alipay wallet's return URL.
constexpr const char* kAlipayReturnHost = "safepay";
// A WeChat return that carries this is a share or sign-in, not a payment.
constexpr const char* kWeChatShareMark = "platformId=wechat";
constexpr const char* kPaySucceededNotification = "NotificationPayMoneySucceed";
// A fix older than this many whole seconds is a cached one and is not used.
constexpr long kLongestFixAge = 9;

using Columns = std::vector<std::shared_ptr<ClassifiyBean>>;

Columns columnsOf(const std::string& text)
{
    ParseResultBean result = ConnectionManager::parseClassifiyArr(text);
    if (const auto* columns = std::any_cast<Columns>(&result.resultData))
        return *columns;
    return {};
}

// A switch or colour the server sent: a text, a number or a boolean. A null or
// a nested value counts as not sent, so it never overwrites a stored value.
bool carriesValue(const nlohmann::json& value)
{
    return value.is_string() || value.is_number() || value.is_boolean();
}

bool isSixHexDigits(const std::string& text)
{
    if (text.size() != 6)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string withoutHashes(std::string text)
{
    std::erase(text, '#');
    return text;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Whether `candidate` is a later version than `current`, comparing the dotted
// parts one by one as numbers, a missing part counting as 0: "4.0" is later
// than "3.2.01", and "3.2.1" is the same version.
bool isNewerVersion(const std::string& candidate, const std::string& current)
{
    auto parts = [](const std::string& version) {
        std::vector<long long> numbers;
        for (const auto& part : platform::text::split(version, "."))
            numbers.push_back(json::longValue(part));
        return numbers;
    };
    std::vector<long long> a = parts(candidate);
    std::vector<long long> b = parts(current);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        long long x = i < a.size() ? a[i] : 0;
        long long y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

bool isWebLink(const std::string& url)
{
    auto parsed = platform::Url::parse(url);
    return parsed && parsed->isWeb();
}

std::string sixDecimals(double degrees)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lf", degrees);
    return text;
}

// A bundle city list; null when the bundle lacks it or it cannot be read.
nlohmann::ordered_json cityList(std::string_view name)
{
    auto path = platform::Bundle::pathForResource(name, "plist");
    if (path.empty())
        return nullptr;
    return platform::PropertyList::read(path).value_or(nullptr);
}

// The text of a web geocoding reply at the end of a path of object keys; the
// empty text when any step is missing or of another kind.
std::string textAt(const nlohmann::json& from, std::initializer_list<const char*> path)
{
    const nlohmann::json* value = &from;
    for (const char* key : path) {
        if (!value->is_object() || !value->contains(key))
            return "";
        value = &(*value)[key];
    }
    return value->is_string() ? value->get<std::string>() : "";
}

} // namespace

bool RQAppDelegate::didFinishLaunchingWithOptions(platform::Application& app, const nlohmann::json& options)
{
    configureMallClient();
    initSharePlats();
    startStatistics();

    if (platform::Device::systemMajorVersion() < 7)
        app.setStatusBarStyle(platform::StatusBarStyle::BlackOpaque);

    platform::Size screen = platform::Device::screenSize();
    double scale = platform::Device::screenScale();
    char point[64];
    std::snprintf(point, sizeof point, "%0.0f*%0.0f", screen.height * scale, screen.width * scale);
    screenPoint = point;

    auto& common = CommonInstance::instance();
    auto& defaults = UserDefaults::standard();
    if (auto color = defaults.stringForKey("NewsPaperThemeColor"))
        common.hexColor = *color;
    if (auto loginFirst = defaults.stringForKey("NewsPaperIsLoginFirst"))
        common.isLoginFirst = *loginFirst;
    if (auto sendSMS = defaults.stringForKey("RegisterIsSendRegistSMS"))
        common.isSendRegistSMS = *sendSMS;

    loadAdvData();
    GetNewsPaperThemeColorUpdateDate();
    getClassifyLastUpdateDate();
    if (defaults.stringForKey("autoLogin") == "autoLogin_true")
        logInAction();

    window = std::make_shared<platform::Window>(platform::Device::screenBounds());
    window->setBackgroundColor(platform::Color::white());
    if (common.loginFirstMode() && !common.isLogin) {
        window->setRootViewController(
            std::make_shared<platform::NavigationController>(std::make_shared<LoginViewController>()));
    } else {
        window->setRootViewController(std::make_shared<BaseTabBarController>());
    }

    initWithFirstData(app);
    window->makeKeyAndVisible();

    if (auto token = defaults.stringForKey("loginToken"))
        common.userBean.loginToken = *token;

    startSdkWith(Settings::value("PushAppId"), Settings::value("PushAppKey"), Settings::value("PushAppSecret"));
    registerRemoteNotification();
    app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() - 1);

    const nlohmann::json& url = json::member(json::member(options, "remoteNotification"), "url");
    if (url.is_string() && !url.get_ref<const std::string&>().empty()) {
        pushUrl = url.get<std::string>();
        common.isShowPushNews = true;
        threadNotif(pushUrl);
    }
    return true;
}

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
    platform::AnalyticsClient::setCrashReportsEnabled(true);
    platform::AnalyticsClient::start(Settings::value("AnalyticsAppKey"));
    platform::AnalyticsClient::updateOnlineConfig();
}

std::shared_ptr<platform::FormRequest> RQAppDelegate::launchRequest(const std::string& url)
{
    auto request = ConnectionManager::getFormDataRequest(url);
    request->setRequestMethod("GET");
    request->setDelegate(weak_from_this());
    return request;
}

namespace {
// A request callback that reaches the delegate only while it lives.
template <class Member>
platform::FormRequest::Callback callbackTo(const std::weak_ptr<RQAppDelegate>& delegate, Member member)
{
    return [delegate, member](platform::FormRequest& request) {
        if (auto self = delegate.lock())
            ((*self).*member)(request);
    };
}
} // namespace

void RQAppDelegate::loadAdvData()
{
    auto request = launchRequest(Settings::value("CmsWebApiBaseUrl") + "Article/TouchNews?Nid=" +
                                 Settings::value("NewspaperGroupIdx"));
    request->onFinished = callbackTo(weak_from_this(), &RQAppDelegate::requestAdvNewsFinished);
    request->startAsynchronous();
}

void RQAppDelegate::requestAdvNewsFinished(platform::FormRequest& request)
{
    // An error page is no advert: only an article object is shown.
    const std::string& text = request.responseString();
    auto reply = json::parse(text);
    if (!reply || !reply->is_object())
        return;
    auto advert = NewsListBO().getAdNewsTopArticleData(text);
    auto& common = CommonInstance::instance();
    if (common.loginFirstMode() && !common.isLogin) {
        // The news home does not exist yet; it takes the advert when it is built.
        common.isShowAdvNews = true;
        common.advListVO = advert;
    } else {
        platform::NotificationCenter::defaultCenter().post("loadAdvData", advert);
    }
}

void RQAppDelegate::logInAction()
{
    LoginPasswordItem::adoptLegacyPassword();
    // The item holds the password as the server receives it, so it is sent as kept.
    auto password = LoginPasswordItem::password();
    if (!password || password->empty())
        return;
    auto& defaults = UserDefaults::standard();
    auto request = LoginRequest::make(defaults.stringForKey("UserName").value_or(""), *password);
    request->setDelegate(weak_from_this());
    request->onFinished = callbackTo(weak_from_this(), &RQAppDelegate::requestlogInActionFinished);
    if (CommonInstance::instance().loginFirstMode())
        request->startSynchronous();
    else
        request->startAsynchronous();
}

void RQAppDelegate::requestlogInActionFinished(platform::FormRequest& request)
{
    auto reply = LoginRequest::read(request.responseString());
    // A login by hand or a logout since the launch sent it has the last word.
    if (!reply.succeeded() || !LoginRequest::answersCurrentSession(request))
        return;
    LoginRequest::signIn(reply);
    auto& defaults = UserDefaults::standard();
    defaults.setString("loginToken", reply.token);
    defaults.setString("autoLogin", "autoLogin_true");
}

void RQAppDelegate::GetNewsPaperThemeColorUpdateDate()
{
    auto request = launchRequest(Settings::value("CmsApiBaseUrl") + "Newspaper/GetNewspaperGroup?Id=" +
                                 Settings::value("NewspaperGroupIdx"));
    request->onFinished = callbackTo(weak_from_this(), &RQAppDelegate::requestNewsPaperThemeColorFinished);
    request->startSynchronous();
}

void RQAppDelegate::requestNewsPaperThemeColorFinished(platform::FormRequest& request)
{
    // Only a reply envelope that says success changes anything; an error page,
    // a reply of another shape or a refusal keeps the stored colour and switches.
    auto reply = json::parse(request.responseString());
    if (!reply || ReplyCode::of(*reply) != 0)
        return;
    const nlohmann::json& data = json::member(*reply, "Data");
    auto& common = CommonInstance::instance();
    auto& defaults = UserDefaults::standard();

    const nlohmann::json& themeColor = json::member(data, "ThemeColor");
    if (carriesValue(themeColor)) {
        common.hexColor = withoutHashes(json::textValue(themeColor));
        defaults.setString("NewsPaperThemeColor", common.hexColor);
    }
    const nlohmann::json& loginFirst = json::member(data, "IsLoginFirst");
    if (carriesValue(loginFirst)) {
        common.isLoginFirst = json::textValue(loginFirst);
        defaults.setObject("NewsPaperIsLoginFirst", loginFirst);
    }
    const nlohmann::json& sendSMS = json::member(data, "IsSendRegistSMS");
    if (carriesValue(sendSMS)) {
        common.isSendRegistSMS = json::textValue(sendSMS);
        defaults.setString("RegisterIsSendRegistSMS", common.isSendRegistSMS);
    }
    defaults.synchronize();
}

void RQAppDelegate::getClassifyLastUpdateDate()
{
    auto request = launchRequest(Settings::value("CmsWebApiBaseUrl") +
                                 "Article/GetClassifyLastUpdateDate?NewspaperIdx=" +
                                 Settings::value("NewspaperGroupIdx") + "&Type=4");
    request->onFinished = callbackTo(weak_from_this(), &RQAppDelegate::requestUpdateDateFinished);
    request->onFailed = callbackTo(weak_from_this(), &RQAppDelegate::requestUpdateDateFailed);
    request->startSynchronous();
}

void RQAppDelegate::requestUpdateDateFinished(platform::FormRequest& request)
{
    const nlohmann::json reply = json::parse(request.responseString()).value_or(nullptr);
    const nlohmann::json& stamp = json::member(reply, "TimeStamp");
    pendingTimeStamp_ = nullptr;
    if (stamp.is_number() || stamp.is_string()) {
        const nlohmann::json stored = UserDefaults::standard().object("UpdateDateXMlData");
        if (!stored.is_null() && json::longValue(stamp) == json::longValue(stored)) {
            useCachedColumns();
            // An unchanged stamp over an empty cache still has to fetch the list.
            if (!CommonInstance::instance().newsTitleArray.empty())
                return;
        }
        pendingTimeStamp_ = stamp;
    }
    loadColumnXMlData();
}

void RQAppDelegate::requestUpdateDateFailed(platform::FormRequest&)
{
    pendingTimeStamp_ = nullptr;
    loadColumnXMlData();
}

void RQAppDelegate::loadColumnXMlData()
{
    auto request = launchRequest(Settings::value("CmsWebApiBaseUrl") + "Article/Classify?Nid=" +
                                 Settings::value("NewspaperGroupIdx") + "&TypeId=4&pidx=-1");
    request->onFinished = callbackTo(weak_from_this(), &RQAppDelegate::requestColumnFinished);
    request->onFailed = callbackTo(weak_from_this(), &RQAppDelegate::requestColumnFailed);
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
    defaults.setString("ColumnXMlData", text);
    if (!pendingTimeStamp_.is_null())
        defaults.setObject("UpdateDateXMlData", pendingTimeStamp_);
    defaults.synchronize();
    pendingTimeStamp_ = nullptr;
    CommonInstance::instance().newsTitleArray = std::move(columns);
}

void RQAppDelegate::requestColumnFailed(platform::FormRequest&)
{
    useCachedColumns();
}

void RQAppDelegate::useCachedColumns()
{
    CommonInstance::instance().newsTitleArray =
        columnsOf(UserDefaults::standard().stringForKey("ColumnXMlData").value_or(""));
}

void RQAppDelegate::initWithFirstData(platform::Application&)
{
    auto& defaults = UserDefaults::standard();
    if (defaults.object("defaultcitycode").is_null()) {
        std::string code = getCityCodeByCity(kFirstLaunchCity);
        if (!code.empty())
            defaults.setString("defaultcitycode", code);
        defaults.setString("defaultcityname", kFirstLaunchCity);
        defaults.synchronize();
    }
    defaults.removeObject("locationcitycode");
    defaults.removeObject("locationcityname");
    defaults.synchronize();

    startLocating();
    getNewspaperInfo();

    if (defaults.object("iRate").is_null()) {
        defaults.setString("iRate", "1");
    } else {
        iRatNum = static_cast<int>(defaults.integerForKey("iRate")) + 1;
        defaults.setString("iRate", std::to_string(iRatNum));
    }
    defaults.setString("Launch", "firstLaunch");
    defaults.setString("UpdateWeather", "firstGetWeather");
    defaults.synchronize();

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
        defaults.synchronize();
    }
    if (defaults.object("downloadPictureFlg").is_null())
        defaults.setString("downloadPictureFlg", "close");
    defaults.synchronize();
}

void RQAppDelegate::getNewspaperInfo()
{
    // The address is read here, on the main thread, where the settings and the
    // bundle are read; the background thread only builds and starts the request.
    std::string url = platform::Bundle::localizedString("URL_GetNewsPaperInfo") +
                      Settings::value("NewspaperGroupIdx") + "?json=true";
    std::weak_ptr<RQAppDelegate> weak = weak_from_this();
    platform::Thread::detach([weak, url] {
        auto self = weak.lock();
        if (!self)
            return;
        auto request = self->launchRequest(url);
        request->onFinished = callbackTo(weak, &RQAppDelegate::requestNewsPaperInfoFinished);
        request->onFailed = callbackTo(weak, &RQAppDelegate::requestNewsPaperInfoFailed);
        self.reset();
        request->startAsynchronous();
    });
}

void RQAppDelegate::requestNewsPaperInfoFinished(platform::FormRequest& request)
{
    ParseResultBean result = ConnectionManager::parseNewspaperInfo(request.responseString());
    // Consulted for its reactions only: there is no screen, and the record is kept whatever it says.
    ConnectionManager::rootErrorDealing(result, nullptr);
    const auto* record = std::any_cast<std::shared_ptr<NewsPaperInfoBean>>(&result.resultData);
    if (!record || !*record)
        return;
    CommonInstance::instance().newsPaperInfoBean = *record;
    offerUpdate(**record);
}

void RQAppDelegate::offerUpdate(const NewsPaperInfoBean& info)
{
    auto entry = std::find_if(info.verList.begin(), info.verList.end(),
                              [](const auto& ver) { return ver && json::intValue(ver->typeId) == 1; });
    if (entry == info.verList.end())
        return;
    const VerBean& ver = **entry;
    downLink = ver.urlStr;
    if (!isNewerVersion(ver.ver, Settings::value("AppVersion")))
        return;
    auto alert = std::make_shared<platform::AlertView>(
        "提示", replaceAll(ver.info, "\\n\\r", "\n"),
        std::weak_ptr<platform::AlertViewDelegate>(weak_from_this()), "",
        std::vector<std::string>{"前往", "忽略"});
    alert->setTag(kUpdateAlertTag);
    alert->show();
}

void RQAppDelegate::alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kUpdateAlertTag) {
        // Only a web address goes to the system: the link comes from the server,
        // and another scheme could open any app on the phone.
        if (buttonIndex == 0 && isWebLink(downLink))
            platform::Application::shared().openURL(downLink);
        return;
    }
    if (alert.tag() == PushQuestionAlert::kTag) {
        // Each question opens the message it asked about, not the latest one.
        auto* question = dynamic_cast<PushQuestionAlert*>(&alert);
        if (question && buttonIndex == PushQuestionAlert::kOpenButton)
            threadNotif(question->payload());
        return;
    }
    auto& defaults = UserDefaults::standard();
    if (buttonIndex == 0) {
        defaults.setString("iRate", "100");
    } else if (buttonIndex == 1) {
        platform::Application::shared().openURL(Settings::value("StoreReviewUrl"));
        defaults.setString("iRate", "100");
    } else if (buttonIndex == 2) {
        iRatNum = 3;
        defaults.setString("iRate", "3");
    }
    defaults.synchronize();
}

void RQAppDelegate::requestNewsPaperInfoFailed(platform::FormRequest&)
{
    // Shows the network warning only while the shared progress overlay is up.
    CommonInstance::removeHUDForNetWorkDisable();
}

platform::Color RQAppDelegate::getChooseColor()
{
    auto& common = CommonInstance::instance();
    // The colour code is exactly six hex digits; anything else the server or an
    // earlier run left becomes the outlet's default colour.
    if (!isSixHexDigits(common.hexColor))
        common.hexColor = kDefaultThemeColor;
    auto channel = [&](std::size_t at) { return std::stoi(common.hexColor.substr(at, 2), nullptr, 16); };
    return platform::Color::rgb255(channel(0), channel(2), channel(4));
}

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
    constexpr int kBadgeSoundAlert = 7;
    auto& app = platform::Application::shared();
    if (platform::Device::systemMajorVersion() >= 8) {
        app.registerForRemoteNotifications();
        app.registerUserNotificationSettings(kBadgeSoundAlert);
    } else {
        app.registerForRemoteNotificationTypes(kBadgeSoundAlert);
    }
}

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
    app.setApplicationIconBadgeNumber(0);
}

void RQAppDelegate::uploadDevice()
{
    std::string gps = !lat.empty() && !lon.empty() ? lat + "," + lon : "";
    auto request = ConnectionManager::getFormDataRequest(Settings::value("CmsApiBaseUrl") + "Device/SaveDetailInfo");
    request->setRequestMethod("POST");
    request->setDelegate(weak_from_this());
    request->addPostValue("Key", Settings::value("DeviceRegistrationKey"));

    auto& defaults = UserDefaults::standard();
    // Phones before 7.0 have no keychain item for it and send the vendor identifier.
    std::string deviceId = platform::Device::systemMajorVersion() >= 7 ? DeviceIdItem::deviceId()
                                                                       : platform::Device::identifierForVendor();
    request->addPostValue("DeviceToken", deviceId);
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
    request->onFailed = callbackTo(weak_from_this(), &RQAppDelegate::requestUploadDeviceFailed);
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
    if (!pushClient)
        return;
    auto bytes = pushClient->payload(id);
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
    platform::Thread::detach([weak, text] {
        auto payload = PushArticlePayload::parse(text);
        if (!payload)
            return;
        auto record = std::make_shared<NewsListVO>();
        record->newsType = payload->newsType;
        record->newsTitle = payload->newsTitle;
        record->newsID = payload->newsID;
        record->newsUrl = payload->newsUrl;
        platform::MainQueue::post([weak, record] {
            if (auto self = weak.lock())
                self->getDetailView(record);
        });
    });
}

void RQAppDelegate::getDetailView(const std::shared_ptr<NewsListVO>& record)
{
    // A push names the article by its path under the pages' server, or by a
    // whole web address.
    if (!isWebLink(record->newsUrl))
        record->newsUrl = Settings::value("CmsUiBaseUrl") + record->newsUrl;
    auto root = window ? window->rootViewController() : nullptr;
    if (!root)
        return;
    auto screen = ScreenFactory::make("NewsDetaViewController");
    auto* page = dynamic_cast<ArticlePageScreen*>(screen.get());
    if (!page)
        return;
    page->setNewsListVO(record);
    page->setPushTag("PUSH");
    root->presentViewController(screen, true);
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
    startSdkWith(Settings::value("PushAppId"), Settings::value("PushAppKey"), Settings::value("PushAppSecret"));
}

std::shared_ptr<platform::LocationManager> RQAppDelegate::locationManager()
{
    if (!locationManager_) {
        locationManager_ = platform::LocationManager::create();
        locationManager_->desiredAccuracy = 0;
        locationManager_->distanceFilter = -1;
        locationManager_->setDelegate(std::weak_ptr<platform::LocationManagerDelegate>(weak_from_this()));
    }
    return locationManager_;
}

void RQAppDelegate::setLocationManager(std::shared_ptr<platform::LocationManager> manager)
{
    locationManager_ = std::move(manager);
}

void RQAppDelegate::startLocating()
{
    checkLocationService = false;
    locationServiceFig = false;
    if (platform::LocationManager::authorizationStatus() != platform::LocationAuthorization::Denied) {
        locationManager()->startUpdatingLocation();
        return;
    }
    auto alert = std::make_shared<platform::AlertView>("提示", "当前定位服务不可用，请打开定位服务",
                                                       std::weak_ptr<platform::AlertViewDelegate>(), "",
                                                       std::vector<std::string>{"确定"});
    alert->show();
    locationServiceFig = true;
    useDefaultCity();
}

void RQAppDelegate::useDefaultCity()
{
    auto& defaults = UserDefaults::standard();
    strCityCode = defaults.stringForKey("defaultcitycode").value_or("");
    strCityName = defaults.stringForKey("defaultcityname").value_or("");
    auto& common = CommonInstance::instance();
    common.cityCode = strCityCode;
    common.cityName = strCityName;
}

void RQAppDelegate::didChangeAuthorization(platform::LocationManager& manager, platform::LocationAuthorization status)
{
    if (status == platform::LocationAuthorization::NotDetermined && &manager == locationManager_.get())
        manager.requestAlwaysAuthorization();
}

void RQAppDelegate::didUpdateLocation(platform::LocationManager& manager, const platform::Location& location,
                                      const std::optional<platform::Location>&)
{
    lat = sixDecimals(location.coordinate.latitude);
    lon = sixDecimals(location.coordinate.longitude);
    auto& common = CommonInstance::instance();
    common.lat = lat;
    common.lon = lon;

    // The phone may first hand over a fix it cached long ago; only a fresh one
    // says where the reader is now.
    auto age = static_cast<long>(location.timestamp - platform::Clock::now());
    if (std::labs(age) > kLongestFixAge)
        return;
    checkLocationService = true;
    locationServiceFig = true;
    manager.stopUpdatingLocation();
    manager.setDelegate({});

    auto geocoder = platform::ReverseGeocoder::create(location.coordinate);
    geocoder->setDelegate(std::weak_ptr<platform::ReverseGeocoderDelegate>(weak_from_this()));
    geocoder->start();
}

void RQAppDelegate::didFail(platform::LocationManager&, const std::string&)
{
    checkLocationService = false;
    locationServiceFig = true;
    if (strCityCode.empty())
        useDefaultCity();
}

void RQAppDelegate::didFindPlacemark(platform::ReverseGeocoder&, const platform::Placemark& placemark)
{
    resolveCity(placemark.administrativeArea, placemark.locality);
}

void RQAppDelegate::didFail(platform::ReverseGeocoder& geocoder, const std::string&)
{
    std::string url = Settings::value("GeocodeServiceBaseUrl") + "/maps/geo?hl=zh-CN&output=json&q=" +
                      sixDecimals(geocoder.coordinate().latitude) + "," + sixDecimals(geocoder.coordinate().longitude);
    auto request = platform::FormRequest::create(url);
    request->startSynchronous();
    // Every step of the reply is checked: a failed fetch, an error status, a
    // reply that is not JSON or lacks a part all leave the names empty, and
    // empty names make the default city current.
    std::string province;
    std::string city;
    int status = request->responseStatusCode();
    if (request->isFinished() && status >= 200 && status < 300) {
        nlohmann::json reply = JSONUtil::analyData(request->responseData()).value_or(nullptr);
        const nlohmann::json& places = json::member(reply, "Placemark");
        if (places.is_array() && !places.empty()) {
            const nlohmann::json area = json::member(json::member(places[0], "AddressDetails"), "Country");
            province = textAt(area, {"AdministrativeArea", "AdministrativeAreaName"});
            city = textAt(area, {"AdministrativeArea", "Locality", "LocalityName"});
        }
    }
    resolveCity(province, city);
}

void RQAppDelegate::resolveCity(const std::string& province, const std::string& city)
{
    if (province.empty() || city.empty()) {
        useDefaultCity();
        return;
    }
    std::string code = getCityCode(province, city);
    strCityCode = code;
    strCityName = city;
    if (code.empty()) {
        useDefaultCity();
        return;
    }
    auto& defaults = UserDefaults::standard();
    defaults.setString("locationcitycode", code);
    defaults.setString("locationcityname", strCityName);
    defaults.synchronize();
    auto& common = CommonInstance::instance();
    common.cityCode = code;
    common.cityName = strCityName;
}

std::string RQAppDelegate::getCityCode(const std::string& province, const std::string& city)
{
    const nlohmann::ordered_json provinces = cityList("FirstCityList");
    if (!provinces.is_object() || !provinces.contains("Our") || !provinces["Our"].is_object())
        return "";
    std::optional<std::string> provinceKey;
    for (const auto& [key, name] : provinces["Our"].items())
        if (name.is_string() && platform::text::containsIgnoringCase(name.get<std::string>(), province)) {
            provinceKey = key;
            break;
        }
    const nlohmann::ordered_json cities = cityList("SecondCityList");
    if (!provinceKey || !cities.is_object() || !cities.contains(*provinceKey) || !cities[*provinceKey].is_object())
        return "";
    for (const auto& [code, name] : cities[*provinceKey].items())
        if (name.is_string() && platform::text::containsIgnoringCase(city, name.get<std::string>()))
            return code;
    return "";
}

std::string RQAppDelegate::getCityCodeByCity(const std::string& city)
{
    const nlohmann::ordered_json provinces = cityList("SecondCityList");
    if (!provinces.is_object())
        return "";
    for (const auto& [key, cities] : provinces.items()) {
        if (!cities.is_object())
            continue;
        for (const auto& [code, name] : cities.items())
            if (name.is_string() && platform::text::containsIgnoringCase(city, name.get<std::string>()))
                return code;
    }
    return "";
}

bool RQAppDelegate::openURL(platform::Application&, const std::string& url, const std::string& sourceApplication)
{
    auto parsed = platform::Url::parse(url);
    if (parsed && parsed->host() == kAlipayReturnHost) {
        AlipayResp(url);
        return true;
    }
    if (sourceApplication == platform::WeChatClient::kSourceApplication && url.find(kWeChatShareMark) == std::string::npos) {
        onRespUrl(url);
        return true;
    }
    return platform::ShareClient::shared().handleOpenURL(url);
}

void RQAppDelegate::AlipayResp(const std::string& url)
{
    platform::AlipayClient::shared().processOrderResult(url, platform::weakCall(this, &RQAppDelegate::AlipayDoWithResult));
}

void RQAppDelegate::AlipayDoWithResult(const nlohmann::json& result)
{
    // A status that is no whole number (a fraction, "9000abc") is no result at all.
    switch (ReplyCode::read(json::member(result, "resultStatus")).value_or(0)) {
    case 9000:
        RequestJudgeSue();
        break;
    case 8000:
        showPaymentAlert("正在处理", "知道了");
        break;
    case 4000:
        showPaymentAlert("支付失败", "知道了");
        break;
    case 6001:
        showPaymentAlert("支付取消", "知道了");
        break;
    case 6002:
        showPaymentAlert("网络连接出错", "知道了");
        break;
    default:
        break;
    }
}

void RQAppDelegate::onRespUrl(const std::string& url)
{
    auto parsed = platform::Url::parse(url);
    if (!parsed)
        return;
    // The key must be "ret" itself: a key or value that merely holds the
    // letters (a "returnKey", a "secret") says nothing about the payment.
    std::optional<std::string> ret;
    for (const std::string& part : platform::text::split(parsed->query(), "&")) {
        std::size_t equals = part.find('=');
        if (equals != std::string::npos && part.substr(0, equals) == "ret")
            ret = part.substr(equals + 1);
    }
    if (!ret)
        return;
    std::optional<long long> code = ReplyCode::readText(*ret);
    if (code == 0)
        RequestJudgeSue();
    else if (code == -2)
        showPaymentAlert("支付取消", "确定");
    else
        showPaymentAlert("支付失败", "确定");
}

void RQAppDelegate::showPaymentAlert(const std::string& message, const std::string& button)
{
    auto alert = std::make_shared<platform::AlertView>(
        "", message, std::weak_ptr<platform::AlertViewDelegate>(weak_from_this()), button);
    alert->show();
}

void RQAppDelegate::RequestJudgeSue()
{
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    std::string orderId = UserDefaults::standard().stringForKey("OrderId").value_or("");
    // The order id and the token go as query values, so neither can add a
    // parameter of its own (an "IsPayYet" of a stored id cannot override ours).
    auto request = ConnectionManager::getFormDataRequest(
        Settings::value("CmsApiBaseUrl") + "Pay/GetOrderPayResult",
        {{"OrderId", orderId}, {"IsPayYet", "1"}, {"Token", CommonInstance::instance().userBean.loginToken}});
    request->setRequestMethod("GET");
    request->onFinished = platform::weakCall(this, &RQAppDelegate::requestPayMoneySucFinished);
    request->onFailed = platform::weakCall(this, &RQAppDelegate::requestPayMoneySucFailed);
    request->startAsynchronous();
}

void RQAppDelegate::requestPayMoneySucFinished(platform::FormRequest& request)
{
    if (weakProgressHUD)
        weakProgressHUD->hide(true);
    // Only an object whose "Code" is there and reads 0 confirms the payment;
    // a reply of any other shape is no confirmation.
    auto reply = json::parse(request.responseString());
    if (!reply || ReplyCode::of(*reply) != 0)
        return;
    const nlohmann::json& data = json::member(*reply, "Data");
    platform::NotificationCenter::defaultCenter().post(kPaySucceededNotification,
                                                      data.is_null() ? std::any() : std::any(data));
}

void RQAppDelegate::requestPayMoneySucFailed(platform::FormRequest& request)
{
    if (weakProgressHUD)
        weakProgressHUD->hide(true);
    // Only a request that could not be made says so; a lost reply shows nothing.
    if (request.error().code == platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("系统错误", true);
}

void RQAppDelegate::RequestPostShare(const nlohmann::json& shareDic)
{
    auto request = ConnectionManager::getFormDataRequest(Settings::value("CmsWebApiBaseUrl") + "Article/PostShare");
    request->setRequestMethod("POST");
    UserActionForm::addShareReportTo(*request, shareDic);
    request->startAsynchronous();
}
