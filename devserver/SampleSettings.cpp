#include "devserver/SampleSettings.h"

#include "devserver/DevServer.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"

namespace devserver {

namespace {

Reply settingsReply(int code, const std::string& message)
{
    return sample::jsonReply({{"Code", code}, {"Message", message}, {"Data", nullptr}});
}

Reply settingsSessionEnded()
{
    return settingsReply(40001, "登录已失效，请重新登录");
}

// One field a request: the nickname as typed, or the sex as the integer the
// profile holds it as (1 male, 0 female).
Reply profileUpdate(const RecordedRequest& request, SampleAccounts& accounts, const std::string& baseUrl)
{
    const std::string token = request.queryValue("Token").value_or("");
    std::string key;
    nlohmann::json value;
    if (auto name = request.formValue("User_RealName")) {
        key = "User_RealName";
        value = *name;
    } else if (auto sex = request.formValue("Sex")) {
        if (*sex != "0" && *sex != "1")
            return settingsReply(10012, "性别有误");
        key = "Sex";
        value = *sex == "1" ? 1 : 0;
    } else {
        return settingsReply(10011, "没有要修改的资料");
    }
    if (!accounts.updateProfile(token, key, value, baseUrl))
        return settingsSessionEnded();
    return settingsReply(0, "修改成功");
}

Reply passwordUpdate(const RecordedRequest& request, SampleAccounts& accounts, const std::string& baseUrl)
{
    switch (accounts.changePassword(request.queryValue("Token").value_or(""), request.formValue("OldPwd").value_or(""),
                                    request.formValue("NewPwd").value_or(""), baseUrl)) {
    case SampleAccounts::PasswordChange::Changed:
        return settingsReply(0, "密码修改成功");
    case SampleAccounts::PasswordChange::WrongPassword:
        return settingsReply(10013, "原密码错误");
    case SampleAccounts::PasswordChange::UnknownToken:
        break;
    }
    return settingsSessionEnded();
}

Reply feedback(const RecordedRequest& request, const SampleAccounts& accounts, const std::string& baseUrl)
{
    if (!accounts.byToken(request.formValue("Token").value_or(""), baseUrl))
        return settingsSessionEnded();
    if (request.formValue("Detail").value_or("").empty())
        return settingsReply(10014, "反馈内容不能为空");
    return settingsReply(0, "感谢您的反馈");
}

} // namespace

void SampleSettings::install(DevServer& server, std::shared_ptr<SampleAccounts> accounts)
{
    server.handle("POST", "/api/User/Update", [&server, accounts](const RecordedRequest& request) {
        return profileUpdate(request, *accounts, server.baseUrl());
    });
    server.handle("POST", "/api/User/UpdatePassword", [&server, accounts](const RecordedRequest& request) {
        return passwordUpdate(request, *accounts, server.baseUrl());
    });
    server.handle("POST", "/api/Feedback/Post", [&server, accounts](const RecordedRequest& request) {
        return feedback(request, *accounts, server.baseUrl());
    });
}

} // namespace devserver
