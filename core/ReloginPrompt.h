#pragma once

#include <memory>
#include <string>

namespace platform {
class AlertView;
class AlertViewDelegate;
class ViewController;
} // namespace platform

// The session-ended prompt "提示" with "取消" (index 0) and "确认" (index 1),
// and its one answer, which every screen that shows it gives alike.
class ReloginPrompt {
public:
    static constexpr int kCancelIndex = 0;
    static constexpr int kConfirmIndex = 1;
    // The text shown when the account was signed in on another device.
    static constexpr const char* kOtherDeviceMessage = "账号已在其他设备登陆，请重新登陆";

    // Shows the prompt with the message; the delegate is held weakly.
    static std::shared_ptr<platform::AlertView> show(const std::string& message,
                                                     std::weak_ptr<platform::AlertViewDelegate> delegate, int tag = 0);

    // Opens the login screen as the answer asks. In login-first mode "取消"
    // makes a new navigation stack on a new login screen the root of the app's
    // window, and "确认" pushes a login screen tagged "againLogin" on the
    // navigation stack of `screen`; otherwise "确认" pushes an untagged login
    // screen there and "取消" does nothing. Answers whether a login screen was pushed.
    static bool answer(int buttonIndex, const std::shared_ptr<platform::ViewController>& screen);
};
