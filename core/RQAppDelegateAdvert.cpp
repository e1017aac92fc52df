// The launch advert, the newspaper record with its update offer, and the
// answers of the alerts this delegate shows (update offer, push question, rating).
#include "core/RQAppDelegate.h"

#include <algorithm>
#include <any>
#include <string_view>
#include <vector>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/NewsListBO.h"
#include "core/NewsPaperInfoBean.h"
#include "core/PushQuestionAlert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

using platform::Settings;
using platform::UserDefaults;
namespace json = platform::json;

namespace {

constexpr int kUpdateAlertTag = 102;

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

} // namespace

void RQAppDelegate::loadAdvData()
{
    auto request = launchRequest(Settings::value("CmsWebApiBaseUrl") + "Article/TouchNews?Nid=" +
                                 Settings::value("NewspaperGroupIdx"));
    request->onFinished = platform::weakCall(this, &RQAppDelegate::requestAdvNewsFinished);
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
        request->onFinished = platform::weakCall(weak, &RQAppDelegate::requestNewsPaperInfoFinished);
        request->onFailed = platform::weakCall(weak, &RQAppDelegate::requestNewsPaperInfoFailed);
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

void RQAppDelegate::requestNewsPaperInfoFailed(platform::FormRequest&)
{
    // Shows the network warning only while the shared progress overlay is up.
    CommonInstance::removeHUDForNetWorkDisable();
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
}
