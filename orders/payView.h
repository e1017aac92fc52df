#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clients/WeChatPayRequest.h"
#include "platform/ui/View.h"

class RQAppDelegate;
class payDelegate;

namespace platform {
class Button;
class FormRequest;
class Hud;
} // namespace platform

// The payment-method chooser of the order screens: a dimmed overlay on the key
// window with a panel offering WeChat Pay and Alipay, the methods the server
// allows for the order. Once the owner has chosen, it asks the server for a
// prepayment and hands it to the payment app. It never learns the outcome of a
// payment from the screen that owns it: the result goes to an application
// delegate of its own, made plainly (no launch work), which confirms a paid
// order with the server and tells the order screens.
class payView : public platform::View {
public:
    // The scheme the Alipay wallet returns to this app with.
    static constexpr const char* kAlipayScheme = "hzQuelmora";
    // The tag of the alert of a refused prepayment, the one alert whose
    // dismissal the owner hears of.
    static constexpr int kRefusedAlertTag = 6000;

    explicit payView(const platform::Rect& frame);
    ~payView() override;
    std::string className() const override { return "payView"; }

    // Offers exactly the listed methods ("wx", "zfb"; other entries are ignored).
    void getPayMent(const nlohmann::json& payWays);
    void closebtnAction();
    void weChatBtnAction();
    void payTreBtnAction();
    // Hides the chooser and asks the server to prepay the order with the method.
    void Pay(const std::string& payWay, const std::string& orderId);
    void requestPayMoneyFinished(platform::FormRequest& request);
    void requestPayMoneyFailed(platform::FormRequest& request);
    // Hands a WeChat prepayment to the WeChat app.
    void WXpayWayMethod(const platform::WeChatPayRequest& payRequest);
    // Hands the order string of a prepayment to the Alipay client; its result
    // goes to this chooser's own delegate.
    void payWithAlipay(const std::string& orderString);

    void setDelegate(std::weak_ptr<payDelegate> delegate) { delegate_ = std::move(delegate); }

    std::shared_ptr<platform::Button> popBtn;
    std::shared_ptr<platform::Button> weChatBtn;
    std::shared_ptr<platform::Button> payTreBtn;
    std::shared_ptr<platform::Button> closeBtn;
    std::shared_ptr<platform::Hud> weakProgressHUD;
    // The method chosen last, read when the prepayment arrives.
    std::string PayWay;
    // Kept until the chooser goes, so that a confirmation under way is heard.
    std::shared_ptr<RQAppDelegate> appDelegate;

private:
    void hideProgress();
    void showAlert(const std::string& title, const std::string& message, int tag);

    std::weak_ptr<payDelegate> delegate_;
    std::shared_ptr<platform::FormRequest> request_;
};
