#pragma once

#include <string>

// What the owner of a payment chooser (payView) is told.
class payDelegate {
public:
    virtual ~payDelegate() = default;

    // The user chose a method: PayWayCode::kWeChat or PayWayCode::kAlipay.
    virtual void PayMoneyAction(const std::string& payWay) = 0;
    // The user dismissed the alert of a refused prepayment. Owners that need
    // nothing then leave it as it is.
    virtual void clickAlertViewAction() {}
};
