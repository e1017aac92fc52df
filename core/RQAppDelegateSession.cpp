// The session of the launch: the automatic login with the stored user name and password.
#include "core/RQAppDelegate.h"

#include "core/CommonInstance.h"
#include "core/LoginPasswordItem.h"
#include "core/LoginRequest.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"

using platform::UserDefaults;

void RQAppDelegate::logInAction()
{
    LoginPasswordItem::adoptLegacyPassword();
    // The item holds the password as the server receives it, so it is sent as kept.
    auto password = LoginPasswordItem::password();
    if (!password || password->empty())
        return;
    auto& defaults = UserDefaults::standard();
    auto request = LoginRequest::make(defaults.stringForKey("UserName").value_or(""), *password);
    request->setDelegate(weak_from_this());
    request->onFinished = platform::weakCall(this, &RQAppDelegate::requestlogInActionFinished);
    if (CommonInstance::instance().loginFirstMode())
        request->startSynchronous();
    else
        request->startAsynchronous();
}

void RQAppDelegate::requestlogInActionFinished(platform::FormRequest& request)
{
    auto reply = LoginRequest::read(request.responseString());
    // A login by hand or a logout since the launch sent it has the last word.
    if (!reply.succeeded() || !LoginRequest::answersCurrentSession(request))
        return;
    LoginRequest::signIn(reply);
    auto& defaults = UserDefaults::standard();
    defaults.setString("loginToken", reply.token);
    defaults.setString("autoLogin", "autoLogin_true");
}
