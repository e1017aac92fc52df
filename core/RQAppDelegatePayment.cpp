// The URLs other apps open in this one (payment returns, shares and sign-ins),
// the payment results with the server's confirmation, and the share report.
#include "core/RQAppDelegate.h"

#include <any>
#include <optional>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/ReplyCode.h"
#include "core/UserActionForm.h"
#include "platform/clients/AlipayClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"

using platform::Settings;
using platform::UserDefaults;
namespace json = platform::json;

namespace {

// The host of the Alipay wallet's return URL.
constexpr const char* kAlipayReturnHost = "safepay";
// A WeChat return that carries this is a share or sign-in, not a payment.
constexpr const char* kWeChatShareMark = "platformId=wechat";
constexpr const char* kPaySucceededNotification = "NotificationPayMoneySucceed";

} // namespace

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
