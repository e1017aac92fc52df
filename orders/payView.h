#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/View.h"

class RQAppDelegate;

// The payment-method chooser of the order screens. It never learns the outcome
// of a payment from the screen that owns it: the result goes to an application
// delegate of its own, made plainly (no launch work), which confirms a paid
// order with the server and tells the order screens.
class payView : public platform::View {
public:
    // The scheme the Alipay wallet returns to this app with.
    static constexpr const char* kAlipayScheme = "hzQuelmora";

    explicit payView(const platform::Rect& frame);
    std::string className() const override { return "payView"; }

    // Hands the order string of a prepayment to the Alipay client; its result
    // goes to this chooser's own delegate.
    void payWithAlipay(const std::string& orderString);

    // Kept until the chooser goes, so that a confirmation under way is heard.
    std::shared_ptr<RQAppDelegate> appDelegate;
};
