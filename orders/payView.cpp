/*
 * Builds a dimmed overlay with a close button and a centred panel holding two method buttons, both
 * disabled until getPayMent enables those a list names. A method button stores its code in PayWay
 * and tells the weak delegate. The owner then calls Pay, which posts the order id, method and
 * login token to the prepay endpoint, one request at a time. PrePayReply reads the reply against
 * PayWay. The result leads to the WeChat app, the Alipay client, a refusal alert whose dismissal
 * reaches the delegate, or a session-ended alert that signs the user out.
 */
#include "orders/payView.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "orders/PayWayCode.h"
#include "orders/PrePayReply.h"
#include "orders/payDelegate.h"
#include "platform/clients/AlipayClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kPanelWidth = 300;
constexpr double kPanelHeight = 150;

// Builds the small centred grey caption shown under each method button.
std::shared_ptr<platform::Label> caption(const platform::Rect& frame, const std::string& text)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setText(text);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::system(12));
    label->setTextColor(platform::Color::rgb255(70, 70, 70));
    return label;
}

} // namespace

payView::payView(const platform::Rect& frame) : platform::View(frame)
{
    // Black at 0.6 alpha dims whatever lies behind the overlay.
    setBackgroundColor(platform::Color::rgba(0, 0, 0, 0.6));

    closeBtn = std::make_shared<platform::Button>(platform::Rect{280, 25, 30, 30});
    closeBtn->setBackgroundImage(platform::Image::named("payCloseImg"));
    closeBtn->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { closebtnAction(); });
    addSubview(closeBtn);

    // The panel is a button without an action, so touches on it go nowhere.
    const auto screen = platform::Device::screenSize();
    // The panel is centred on the screen: on a 375 by 667 screen it starts at 37.5, 258.5.
    popBtn = std::make_shared<platform::Button>(platform::Rect{(screen.width - kPanelWidth) / 2,
                                                               (screen.height - kPanelHeight) / 2, kPanelWidth,
                                                               kPanelHeight});
    popBtn->setBackgroundColor(platform::Color::white());
    popBtn->setCornerRadius(10);
    addSubview(popBtn);

    auto title = std::make_shared<platform::Label>(platform::Rect{50, 10, 200, 30});
    title->setText("选择支付方式");
    title->setTextAlignment(platform::TextAlignment::Center);
    title->setFont(platform::Font::system(20));
    title->setTextColor(RQAppDelegate::getChooseColor());
    title->setBackgroundColor(platform::Color::clear());
    popBtn->addSubview(title);

    weChatBtn = std::make_shared<platform::Button>(platform::Rect{50, 58, 60, 60});
    weChatBtn->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { weChatBtnAction(); });
    popBtn->addSubview(weChatBtn);
    popBtn->addSubview(caption({50, 118, 60, 20}, "微信支付"));

    // kPanelWidth - 110 is 190, so this button's right edge at 250 mirrors the WeChat button's
    // 50-point inset from the left.
    payTreBtn = std::make_shared<platform::Button>(platform::Rect{kPanelWidth - 110, 58, 60, 60});
    payTreBtn->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { payTreBtnAction(); });
    popBtn->addSubview(payTreBtn);
    popBtn->addSubview(caption({kPanelWidth - 110, 118, 60, 20}, "支付宝支付"));

    appDelegate = std::make_shared<RQAppDelegate>();
    // An empty list runs only the disabling half of getPayMent, so both buttons start greyed out.
    getPayMent(nlohmann::json::array());
}

payView::~payView()
{
    // A prepayment still in flight is cancelled, and the progress display is dropped, before the
    // chooser goes.
    if (request_)
        request_->clearDelegatesAndCancel();
    hideProgress();
}

void payView::getPayMent(const nlohmann::json& payWays)
{
    // Both buttons are reset to disabled first, so a method missing from a later list is
    // withdrawn. A value that is not an array leaves both off.
    weChatBtn->setEnabled(false);
    weChatBtn->setBackgroundImage(platform::Image::named("weChatNoImg"));
    payTreBtn->setEnabled(false);
    payTreBtn->setBackgroundImage(platform::Image::named("payTrenNoImg"));
    if (!payWays.is_array())
        return;
    for (const auto& entry : payWays) {
        // Non-string entries are skipped, and strings matching neither code change nothing.
        if (!entry.is_string())
            continue;
        if (entry == PayWayCode::kWeChatOffered) {
            weChatBtn->setEnabled(true);
            weChatBtn->setBackgroundImage(platform::Image::named("weChatImg"));
        } else if (entry == PayWayCode::kAlipayOffered) {
            payTreBtn->setEnabled(true);
            payTreBtn->setBackgroundImage(platform::Image::named("payTreImg"));
        }
    }
}

void payView::closebtnAction()
{
    // This only hides the overlay; it is not removed, and a request under way goes on.
    setHidden(true);
}

void payView::weChatBtnAction()
{
    // PayWay is stored before the delegate is told, because the reply to Pay is read against
    // PayWay, not against the payWay passed to Pay.
    PayWay = PayWayCode::kWeChat;
    if (auto owner = delegate_.lock())
        owner->PayMoneyAction(PayWay);
}

void payView::payTreBtnAction()
{
    PayWay = PayWayCode::kAlipay;
    if (auto owner = delegate_.lock())
        owner->PayMoneyAction(PayWay);
}

void payView::Pay(const std::string& payWay, const std::string& orderId)
{
    setHidden(true);
    // Any progress display already showing is closed first, so at most one is held.
    hideProgress();
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    // Everything goes in the query, each value escaped as one value, so an
    // order id can never add or change a parameter.
    auto request = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + "Pay/PrePay",
        {{"OrderID", orderId}, {"PayWay", payWay}, {"Token", CommonInstance::instance().userBean.loginToken}});
    // When no request could be built, the progress closes, an error message shows and nothing is
    // sent.
    if (!request) {
        hideProgress();
        MessageTool::showMessage("系统错误", true);
        return;
    }
    // Only one prepayment is in flight: an earlier one has its delegates cleared and is cancelled
    // before the new one replaces it.
    if (request_)
        request_->clearDelegatesAndCancel();
    request_ = request;
    request->setRequestMethod("POST");
    request->onFinished = platform::weakCall(this, &payView::requestPayMoneyFinished);
    request->onFailed = platform::weakCall(this, &payView::requestPayMoneyFailed);
    request->startAsynchronous();
}

void payView::requestPayMoneyFinished(platform::FormRequest& request)
{
    hideProgress();
    // The comparison is by address, so the reply of a request already replaced leaves the newer
    // request_ in place.
    if (request_.get() == &request)
        request_.reset();
    // The reply is read against the method chosen last; a method pressed after Pay but before the
    // reply changes how it is read.
    const PrePayReply reply = PrePayReply::read(request.responseString(), PayWay);
    switch (reply.outcome) {
    case PrePayReply::Outcome::WeChat:
        WXpayWayMethod(reply.weChatRequest);
        break;
    case PrePayReply::Outcome::Alipay:
        payWithAlipay(reply.alipayOrder);
        break;
    case PrePayReply::Outcome::Refused:
        showAlert("提示", reply.message, kRefusedAlertTag);
        break;
    // The login token and flag are cleared after the alert is shown, so the user counts as signed
    // out from here on.
    case PrePayReply::Outcome::SessionEnded: {
        showAlert("提示", "账号已在其他设备登陆，请重新登陆", 0);
        auto& common = CommonInstance::instance();
        common.userBean.loginToken.clear();
        common.isLogin = false;
        break;
    }
    case PrePayReply::Outcome::Nothing:
        break;
    }
}

void payView::requestPayMoneyFailed(platform::FormRequest& request)
{
    if (request_.get() == &request)
        request_.reset();
    // A failure only closes the progress display; the user sees no message.
    hideProgress();
}

void payView::WXpayWayMethod(const platform::WeChatPayRequest& payRequest)
{
    // A request WeChat accepts ends here. Otherwise the alert picks one of two messages by whether
    // WeChat is installed.
    if (platform::WeChatClient::sendPayRequest(payRequest))
        return;
    auto alert = std::make_shared<platform::AlertView>(
        "", platform::WeChatClient::isInstalled() ? "网络异常,请稍后再试！" : "请安装微信",
        std::weak_ptr<platform::AlertViewDelegate>{}, "确定");
    alert->show();
}

void payView::payWithAlipay(const std::string& orderString)
{
    // The result goes to appDelegate, not to the owner. This chooser holds appDelegate, so it
    // lives as long as the chooser does.
    platform::AlipayClient::shared().payOrder(orderString, kAlipayScheme,
                                              platform::weakCall(appDelegate, &RQAppDelegate::AlipayDoWithResult));
}

void payView::hideProgress()
{
    // With no display held this does nothing, so every path can call it unconditionally.
    if (weakProgressHUD) {
        weakProgressHUD->hide(true);
        weakProgressHUD.reset();
    }
}

void payView::showAlert(const std::string& title, const std::string& message, int tag)
{
    auto alert = std::make_shared<platform::AlertView>(title, message, std::weak_ptr<platform::AlertViewDelegate>{},
                                                       "确定");
    alert->setTag(tag);
    // Only the refusal alert reports its dismissal, to the delegate's clickAlertViewAction; the
    // session-ended alert, tagged 0, reports nothing.
    if (tag == kRefusedAlertTag) {
        alert->onClick = platform::weakCall(delegate_, &payDelegate::clickAlertViewAction);
    }
    alert->show();
}
