/*
 * Builds, checks and applies the account server's login. make fills a POST form and stamps it with
 * a freshly raised session generation, and answersCurrentSession compares that stamp with the
 * current generation. read turns the reply text into an outcome with its message, data and token,
 * signIn writes the session into the shared CommonInstance, and keep stores it for later launches.
 * The session generation in CommonInstance ties them together: each make and each signIn raises
 * it, so only the newest login made since the last sign-in still matches.
 */
#include "core/LoginRequest.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/LoginPasswordItem.h"
#include "core/ReplyCode.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/FormRequest.h"

namespace json = platform::json;

std::shared_ptr<platform::FormRequest> LoginRequest::make(const std::string& userName,
                                                          const std::string& passwordDigest)
{
    auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsApiBaseUrl") +
                                                         "Auth/CheckUserPWD");
    request->setRequestMethod("POST");
    request->addPostValue("Uid", userName);
    request->addPostValue("Pwd", passwordDigest);
    request->addPostValue("DeviceKey", platform::UserDefaults::standard().stringForKey("UUID").value_or(""));
    request->addPostValue("NewsPaperGroupId", platform::Settings::value("NewspaperGroupIdx"));
    // The login sent last has the last word: one still under way (the launch's
    // automatic login, when the reader signs in by hand meanwhile) gives way to it,
    // whichever of their replies comes first.
    request->userInfo = ++CommonInstance::instance().sessionGeneration;
    return request;
}

bool LoginRequest::answersCurrentSession(const platform::FormRequest& request)
{
    // A userInfo that is not an unsigned number, as on a request not made by make, never answers
    // the session.
    return request.userInfo.is_number_unsigned() &&
           request.userInfo.get<unsigned long long>() == CommonInstance::instance().sessionGeneration;
}

LoginRequest::Reply LoginRequest::read(const std::string& text)
{
    Reply reply;
    auto parsed = json::parse(text);
    if (!parsed || !parsed->is_object())
        return reply;
    auto code = ReplyCode::of(*parsed);
    if (!code)
        return reply;
    // Any readable code other than 0 is a refusal. Message, data and token are still read, so a
    // caller can show the server's message either way.
    reply.outcome = *code == 0 ? Outcome::Success : Outcome::Refused;
    reply.message = json::textValue(json::member(*parsed, "Message"));
    reply.data = json::member(*parsed, "Data");
    reply.token = json::textValue(json::member(*parsed, "Token"));
    return reply;
}

void LoginRequest::signIn(const Reply& reply)
{
    auto& common = CommonInstance::instance();
    common.userBean.userId = json::intValue(json::member(reply.data, "ID"));
    common.userBean.user_name = json::textValue(json::member(reply.data, "User_Name"));
    common.isLogin = true;
    common.userBean.loginToken = reply.token;
    // Raising the generation here also makes every login still under way stale, the request just
    // applied among them.
    ++common.sessionGeneration;
}

void LoginRequest::keep(const Reply& reply, const std::string& userName, const std::string& passwordDigest)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString("loginToken", reply.token);
    defaults.setString("UserName", userName);
    defaults.setString("autoLogin", "autoLogin_true");
    LoginPasswordItem::setPassword(passwordDigest);
}
