/*
 * Builds a SetConfig script call from escaped session values and runs it only on outlet pages. It
 * also checks the session token with a blocking GET whose callbacks set the shared login flag or
 * show the relogin prompt. getUserinfoRequestData clears the flag before asking, so any outcome
 * other than a code of zero leaves the reader logged out. The prompt's answer is passed to
 * ReloginPrompt along with the owning screen.
 */
#include "core/GetSetCondig.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/DeviceIdItem.h"
#include "core/ReloginPrompt.h"
#include "core/ReplyCode.h"
#include "core/SessionTokenUrl.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/WebView.h"

namespace json = platform::json;

namespace {

// A value as the content of a double-quoted script string, so that no name or
// token can end the string and run script of its own.
std::string scriptString(const std::string& value)
{
    std::string out;
    out.reserve(value.size() + 2);
    for (char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// Example: name a"b, token t and device d give SetConfig("a\"b","t","d").
std::string GetSetCondig::setConfigScript(const std::string& userName, const std::string& token,
                                          const std::string& deviceId)
{
    return "SetConfig(\"" + scriptString(userName) + "\",\"" + scriptString(token) + "\",\"" +
           scriptString(deviceId) + "\")";
}

void GetSetCondig::getSetConfigData(platform::WebView& webView)
{
    // The host is checked first, so for any other page the device id is not even made.
    if (!SessionTokenUrl::isOutletPage(webView.url()))
        return;
    std::string deviceId = DeviceIdItem::deviceId();
    // A missing UserName default is sent as an empty string.
    std::string userName = platform::UserDefaults::standard().stringForKey("UserName").value_or("");
    webView.evaluateScript(setConfigScript(userName, CommonInstance::instance().userBean.loginToken, deviceId));
}

void GetSetCondig::getUserinfoRequestData()
{
    auto& common = CommonInstance::instance();
    // Cleared before the request so that a failure, a refusal or an unreadable reply all leave it
    // false.
    common.isLogin = false;
    // The token goes through the query overload, so its characters cannot add or change
    // parameters.
    auto request = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + "User/GetUserinfoByToken",
        {{"Token", common.userBean.loginToken}});
    request->setRequestMethod("GET");
    request->onFinished = platform::weakCall(this, &GetSetCondig::requestgetUserinfoFinished);
    request->onFailed = platform::weakCall(this, &GetSetCondig::requestgetUserinfoFailed);
    request->startSynchronous();
}

void GetSetCondig::requestgetUserinfoFinished(platform::FormRequest& request)
{
    // A reply that is no envelope with a code says nothing about the session:
    // the flag stays off, as for any other refusal.
    auto reply = json::parse(request.responseString());
    std::optional<long long> code = reply ? ReplyCode::of(*reply) : std::nullopt;
    if (!code)
        return;
    auto& common = CommonInstance::instance();
    // Only code 0 turns the flag on.
    if (*code == 0) {
        common.isLogin = true;
        // A good check without a token keeps the one the session has.
        std::string token = json::textValue(json::member(*reply, "Token"));
        if (!token.empty())
            common.userBean.loginToken = token;
    } else if (*code >= 40000 && *code <= 49999) {
        ReloginPrompt::show(json::textValue(json::member(*reply, "Message")), weak_from_this());
    }
}

void GetSetCondig::requestgetUserinfoFailed(platform::FormRequest&)
{
    // A request that fails outright shows the prompt with the fixed other-device message.
    ReloginPrompt::show(ReloginPrompt::kOtherDeviceMessage, weak_from_this());
}

void GetSetCondig::alertViewClickedButtonAtIndex(platform::AlertView&, int buttonIndex)
{
    // The owning screen is locked here; if it is gone, ReloginPrompt receives an empty pointer.
    ReloginPrompt::answer(buttonIndex, setCondigVC.lock());
}
