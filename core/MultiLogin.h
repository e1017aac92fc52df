#pragma once

#include <memory>
#include <string>

#include "platform/ui/AlertViewDelegate.h"

namespace platform {
class ViewController;
}

// The shared check with which the mall, order, address and coin screens react
// to a reply saying that the account is now signed in on another device: it
// shows the session-ended prompt and answers it on the caller's navigation
// stack. One instance for the process, used on the main thread.
class MultiLogin : public platform::AlertViewDelegate {
public:
    static std::shared_ptr<MultiLogin> standardMultiLoginHelper();

    // Shows the prompt with the fixed other-device text when the code text
    // reads as a code (ReplyCode) and begins with "4"; any other code, an
    // unreadable one such as "4abc" included, does nothing. The message is not
    // shown.
    void judgeIsMultiLoginWithCode(const std::string& code, const std::string& message = "");
    // The whole check by the code text's first character: "4" after the
    // other-device prompt; "1" after the alert "提示" with `message`, answered
    // like the prompt; "0" for a good reply; "-1" for anything else.
    std::string judgeIsNormalOfResponseDataWithCode(const std::string& code, const std::string& message);

    // Pushes the login screen the answer asks for on the stack of currentVC.
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;

    // The screen on whose navigation stack the login screen is pushed; set by
    // the caller before each check. Held weakly: a screen that has left its
    // stack gets no login screen, and the check keeps no screen alive.
    std::weak_ptr<platform::ViewController> currentVC;
    // Set by callers before each check; back to false after an answer that
    // pushes the login screen.
    bool isFromCommitOrder = false;
};
