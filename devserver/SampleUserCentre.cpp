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

// The app uploads the phone's original picture as JPEG of quality 0.5, a few
// MB at most; twice that is room enough.
constexpr std::size_t kLargestAvatar = 8 * 1024 * 1024;

// The picture's content type by its leading bytes, JPEG or PNG; empty for
// anything else (the part's name and type say nothing: the app names its
// JPEG "avatar.png").
std::string avatarType(const std::string& bytes)
{
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return "image/png";
    return "";
}

struct Avatar {
    std::string bytes;
    std::string contentType;
};

// The avatars uploaded while the server runs, by reader id.
struct UploadedAvatars {
    std::mutex mutex;
    std::map<std::string, Avatar> byId;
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
            if (file.bytes.size() > kLargestAvatar)
                return userCentreRefusal(10002, "头像图片不能超过8MB");
            const std::string type = avatarType(file.bytes);
            if (type.empty())
                return userCentreRefusal(10003, "头像须为JPEG或PNG图片");
            std::lock_guard lock(avatars->mutex);
            // Served at the address the profile names, by the reader's "ID".
            avatars->byId[platform::json::textValue(platform::json::member(user->profile, "ID"))] = {file.bytes, type};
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
        if (auto uploaded = avatars->byId.find(id); uploaded != avatars->byId.end()) {
            reply.body = uploaded->second.bytes;
            reply.contentType = uploaded->second.contentType;
        } else {
            reply.body = userCentreFile(folder / "static" / "site" / "upload" / "news" / "thumb08.jpg");
        }
        return reply;
    });
}

} // namespace devserver
