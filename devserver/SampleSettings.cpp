#include "devserver/SampleSettings.h"

#include "devserver/DevServer.h"
#include "devserver/Door.h"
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
Reply profileUpdate(const RecordedRequest& request, const Door& door, const std::string& baseUrl)
{
    const auto reader = door.reader(request);
    if (!reader)
        return settingsSessionEnded();
    std::string key;
    nlohmann::json value;
    if (auto name = request.formValue("User_RealName")) {
        if (!plain::written(*name))
            return settingsReply(10015, "昵称不能为空");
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
    if (!door.accounts().updateProfile(reader->key, key, value, baseUrl))
        return settingsSessionEnded();
    return settingsReply(0, "修改成功");
}

// A change keeps the session that made it and ends the reader's others. An
// empty new password is refused as a registration refuses it: taken, it would
// lock the reader out, as no sign-in sends an empty one.
Reply passwordUpdate(const RecordedRequest& request, const Door& door)
{
    const auto reader = door.reader(request);
    if (!reader)
        return settingsSessionEnded();
    const std::string newPassword = request.formValue("NewPwd").value_or("");
    if (!plain::written(newPassword))
        return settingsReply(10006, "密码不能为空");
    switch (door.accounts().changePassword(reader->key, Door::token(request), request.formValue("OldPwd").value_or(""),
                                           newPassword)) {
    case SampleAccounts::PasswordChange::Changed:
        return settingsReply(0, "密码修改成功");
    case SampleAccounts::PasswordChange::WrongPassword:
        return settingsReply(10013, "原密码错误");
    case SampleAccounts::PasswordChange::UnknownReader:
        break;
    }
    return settingsSessionEnded();
}

Reply feedback(const RecordedRequest& request, const Door& door)
{
    if (!door.reader(request))
        return settingsSessionEnded();
    if (!plain::written(request.formValue("Detail").value_or("")))
        return settingsReply(10014, "反馈内容不能为空");
    return settingsReply(0, "感谢您的反馈");
}

} // namespace

void SampleSettings::install(DevServer& server, std::shared_ptr<Door> door)
{
    server.handle("POST", "/api/User/Update", [&server, door](const RecordedRequest& request) {
        return profileUpdate(request, *door, server.baseUrl());
    });
    server.handle("POST", "/api/User/UpdatePassword",
                  [door](const RecordedRequest& request) { return passwordUpdate(request, *door); });
    server.handle("POST", "/api/Feedback/Post", [door](const RecordedRequest& request) { return feedback(request, *door); });
}

} // namespace devserver
