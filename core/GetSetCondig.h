#pragma once

#include <memory>
#include <string>

#include "platform/ui/AlertViewDelegate.h"

namespace platform {
class FormRequest;
class ViewController;
class WebView;
} // namespace platform

// The session bridge of a web screen: it hands the session to the loaded page
// through the page's SetConfig function, and checks the session token with
// the account server when a link of the page asks for it, showing the
// session-ended prompt when the server refuses the token or cannot be reached.
//
// Only the outlet's own pages get the session: a page on any other host is
// never told the reader's name, token or device id.
class GetSetCondig : public platform::AlertViewDelegate, public std::enable_shared_from_this<GetSetCondig> {
public:
    // The screen that owns the bridge; a prompt's answer pushes the login screen on its stack.
    std::weak_ptr<platform::ViewController> setCondigVC;

    // The session script for the user defaults "UserName", the session token
    // and the device id: SetConfig("name","token","device"), each value
    // escaped as the content of a script string.
    static std::string setConfigScript(const std::string& userName, const std::string& token,
                                       const std::string& deviceId);

    // Runs the session script in the page of `webView` when it is one of the
    // outlet's pages; the device id is made first when the device has none.
    void getSetConfigData(platform::WebView& webView);

    // Checks the session token, blocking until the answer has been handled;
    // the shared state's login flag then tells the outcome.
    void getUserinfoRequestData();
    void requestgetUserinfoFinished(platform::FormRequest& request);
    void requestgetUserinfoFailed(platform::FormRequest& request);

    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;
};
