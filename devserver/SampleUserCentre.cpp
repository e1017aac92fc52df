#include "devserver/SampleUserCentre.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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
std::string avatarType(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return "image/png";
    return "";
}

struct Avatar {
    std::shared_ptr<const std::string> bytes;
    std::string contentType;
};

// The avatars uploaded while the server runs, by reader id, within one budget
// of bytes for them all: an upload that would take the total over it is
// refused, and no other reader's avatar is dropped to make room. A reader's
// new avatar takes the place of the old one, whose bytes it frees. An avatar
// is served from its own bytes, shared with every reply that sends it, and
// counts until the last of them has gone: a reply still being sent to a slow
// reader holds what it sends, so replacing an avatar again and again while
// clients read slowly never holds more than the budget.
class UploadedAvatars {
public:
    static constexpr std::size_t kBudget = 4 * kLargestAvatar;

    // False, keeping nothing, when the avatar does not fit the budget.
    bool keep(const std::string& id, std::string_view bytes, std::string contentType)
    {
        std::lock_guard lock(mutex_);
        if (*held_ + bytes.size() > kBudget) {
            // What the reader's own avatar holds goes when it is replaced,
            // unless replies still share it.
            const auto kept = byId_.find(id);
            const std::size_t freed = kept != byId_.end() && kept->second.bytes.use_count() == 1
                                          ? kept->second.bytes->size()
                                          : 0;
            if (*held_ - freed + bytes.size() > kBudget)
                return false;
        }
        byId_[id] = {shared(bytes), std::move(contentType)};
        return true;
    }

    std::optional<Avatar> of(const std::string& id) const
    {
        std::lock_guard lock(mutex_);
        const auto kept = byId_.find(id);
        return kept == byId_.end() ? std::nullopt : std::optional<Avatar>(kept->second);
    }

private:
    // The bytes, counted in the budget until the last share of them goes.
    std::shared_ptr<const std::string> shared(std::string_view bytes)
    {
        auto copy = std::make_unique<std::string>(bytes);
        const std::size_t size = copy->size();
        *held_ += size;
        return std::shared_ptr<const std::string>(copy.release(), [held = held_, size](const std::string* gone) {
            *held -= size;
            delete gone;
        });
    }

    mutable std::mutex mutex_;
    std::map<std::string, Avatar> byId_;
    std::shared_ptr<std::atomic<std::size_t>> held_ = std::make_shared<std::atomic<std::size_t>>(0);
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
            // Served at the address the profile names, by the reader's "ID".
            if (!avatars->keep(platform::json::textValue(platform::json::member(user->profile, "ID")), file.bytes, type))
                return userCentreRefusal(10004, "头像存储空间已满，暂不能上传");
            return userCentreRefusal(0, "头像上传成功");
        }
        return userCentreRefusal(10001, "请选择头像图片");
    });
    server.handlePrefix("GET", "/site/upload/avatar/", [folder, avatars](const RecordedRequest& request) {
        std::string id = request.path.substr(std::string("/site/upload/avatar/").size());
        id = id.substr(0, id.find('.'));
        Reply reply;
        reply.contentType = "image/jpeg";
        if (auto uploaded = avatars->of(id)) {
            reply.kept = std::move(uploaded->bytes);
            reply.contentType = uploaded->contentType;
        } else {
            reply.body = userCentreFile(folder / "static" / "site" / "upload" / "news" / "thumb08.jpg");
        }
        return reply;
    });
}

} // namespace devserver
