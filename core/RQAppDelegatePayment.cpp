// The URLs other apps open in this one (payment returns, shares and sign-ins),
// the payment results with the server's confirmation, and the share report.
#include "core/RQAppDelegate.h"

#include <any>
#include <optional>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/PaymentReturn.h"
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

constexpr const char* kPaySucceededNotification = "NotificationPayMoneySucceed";

} // namespace

bool RQAppDelegate::openURL(platform::Application&, const std::string& url, const std::string& sourceApplication)
{
    switch (PaymentReturn::walletOf(url, sourceApplication)) {
    case PaymentReturn::Wallet::Alipay:
        AlipayResp(url);
        return true;
    case PaymentReturn::Wallet::WeChat:
        onRespUrl(url);
        return true;
    case PaymentReturn::Wallet::None:
        break;
    }
    return platform::ShareClient::shared().handleOpenURL(url);
}

void RQAppDelegate::AlipayResp(const std::string& url)
{
    platform::AlipayClient::shared().processOrderResult(url, platform::weakCall(this, &RQAppDelegate::AlipayDoWithResult));
}

void RQAppDelegate::AlipayDoWithResult(const nlohmann::json& result)
{
    switch (PaymentReturn::ofAlipay(result)) {
    case PaymentReturn::Outcome::Paid:
        RequestJudgeSue();
        break;
    case PaymentReturn::Outcome::Processing:
        showPaymentAlert("正在处理", "知道了");
        break;
    case PaymentReturn::Outcome::Failed:
        showPaymentAlert("支付失败", "知道了");
        break;
    case PaymentReturn::Outcome::Cancelled:
        showPaymentAlert("支付取消", "知道了");
        break;
    case PaymentReturn::Outcome::NetworkError:
        showPaymentAlert("网络连接出错", "知道了");
        break;
    case PaymentReturn::Outcome::Nothing:
        break;
    }
}

void RQAppDelegate::onRespUrl(const std::string& url)
{
    switch (PaymentReturn::ofWeChat(url)) {
    case PaymentReturn::Outcome::Paid:
        RequestJudgeSue();
        break;
    case PaymentReturn::Outcome::Cancelled:
        showPaymentAlert("支付取消", "确定");
        break;
    case PaymentReturn::Outcome::Nothing:
        break;
    default:
        showPaymentAlert("支付失败", "确定");
        break;
    }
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
    // The server marks the order paid on this request: it is sent once.
    request->setChangesServerState(true);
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
