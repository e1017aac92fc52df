#include "devserver/SampleUserCentre.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/Door.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

Reply userCentreRefusal(int code, const std::string& message)
{
    return sample::jsonReply({{"Code", code}, {"Message", message}});
}

Reply invitationReply(SampleAccounts::Invitation outcome)
{
    switch (outcome) {
    case SampleAccounts::Invitation::Applied: return userCentreRefusal(0, "邀请码填写成功");
    case SampleAccounts::Invitation::Empty: return userCentreRefusal(10001, "请输入邀请码");
    case SampleAccounts::Invitation::Own: return userCentreRefusal(10002, "不能填写自己的邀请码");
    case SampleAccounts::Invitation::Unknown: return userCentreRefusal(10003, "邀请码不存在");
    case SampleAccounts::Invitation::AlreadyApplied: return userCentreRefusal(10004, "您已填写过邀请码");
    }
    return userCentreRefusal(10003, "邀请码不存在");
}

// The avatars uploaded while the server runs, by reader id.
struct UploadedAvatars {
    std::mutex mutex;
    std::map<std::string, std::string> jpegById;
};

std::string userCentreFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void SampleUserCentre::install(DevServer& server, const std::filesystem::path& folder,
                               std::shared_ptr<Door> door)
{
    std::shared_ptr<SampleAccounts> accounts(door, &door->accounts());
    server.handle("GET", "/weather/weatherinfo/GetMoreWeather", [&server, folder](const RecordedRequest& request) {
        const auto cities = sample::readJson(folder / "weather" / "cities.json", server.baseUrl());
        const std::string code = request.queryValue("cityCode").value_or("");
        const auto& city = cities.is_object() && cities.contains(code) ? cities[code] : cities.value("default", nlohmann::json());
        return sample::jsonReply({{"weatherinfo", city}});
    });

    server.handle("GET", "/api/User/ApplyInviteCode", [door](const RecordedRequest& request) {
        const auto user = door->reader(request);
        if (!user)
            return userCentreRefusal(40001, "登录已失效，请重新登录");
        return invitationReply(door->accounts().applyInviteCode(user->key, request.queryValue("InviteCode").value_or("")));
    });

    auto avatars = std::make_shared<UploadedAvatars>();
    server.handle("POST", "/api/User/UploadUserAvatar", [door, avatars](const RecordedRequest& request) {
        auto user = door->reader(request);
        if (!user)
            return userCentreRefusal(40001, "登录已失效，请重新登录");
        for (const auto& file : request.files) {
            if (file.field != "File" || file.bytes.empty())
                continue;
            std::lock_guard lock(avatars->mutex);
            // Served at the address the profile names, by the reader's "ID".
            avatars->jpegById[platform::json::textValue(platform::json::member(user->profile, "ID"))] = file.bytes;
            return userCentreRefusal(0, "头像上传成功");
        }
        return userCentreRefusal(10001, "请选择头像图片");
    });
    server.handlePrefix("GET", "/site/upload/avatar/", [folder, avatars](const RecordedRequest& request) {
        std::string id = request.path.substr(std::string("/site/upload/avatar/").size());
        id = id.substr(0, id.find('.'));
        Reply reply;
        reply.contentType = "image/jpeg";
        std::lock_guard lock(avatars->mutex);
        auto uploaded = avatars->jpegById.find(id);
        reply.body = uploaded != avatars->jpegById.end()
                         ? uploaded->second
                         : userCentreFile(folder / "static" / "site" / "upload" / "news" / "thumb08.jpg");
        return reply;
    });
}

} // namespace devserver
