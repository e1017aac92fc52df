#include "devserver/SampleActivities.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/Door.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

namespace json = platform::json;

constexpr int kSampleActivityPageSize = 15;
constexpr int kSampleActivityType = 12;

// One reader's activities: a sample reader's favourite and joined activities
// of the sample file, a registered reader's none; a removed favourite stays
// removed while the server runs.
struct SampleActivityLists {
    nlohmann::json favourites = nlohmann::json::array();
    nlohmann::json joined = nlohmann::json::array();
};

// Every reader's activities, shared by the handlers.
class SampleReaderActivities {
public:
    SampleReaderActivities(std::filesystem::path file, std::shared_ptr<Door> door)
        : file_(std::move(file)), door_(std::move(door))
    {
    }

    // Runs `use` on the reader's lists under the lock; a sample reader's are
    // read at the reader's first request, once the server knows its address.
    template <class Use>
    auto with(const std::string& user, const std::string& baseUrl, Use use)
    {
        std::lock_guard lock(mutex_);
        auto [found, added] = byReader_.try_emplace(user);
        if (added && door_->accounts().isSampleReader(user)) {
            nlohmann::json mine = sample::readJson(file_, baseUrl);
            if (json::member(mine, "Favourites").is_array())
                found->second.favourites = json::member(mine, "Favourites");
            if (json::member(mine, "Joined").is_array())
                found->second.joined = json::member(mine, "Joined");
        }
        return use(found->second);
    }

private:
    std::filesystem::path file_;
    std::shared_ptr<Door> door_;
    std::mutex mutex_;
    std::map<std::string, SampleActivityLists> byReader_;
};

Reply sampleActivityPage(const nlohmann::json& all, const RecordedRequest& request)
{
    return sample::jsonReply({{"Code", 0},
                              {"Message", ""},
                              {"Data", sample::slice(all, request, "PageIndex", "PageSize", kSampleActivityPageSize)}});
}

Reply sampleActivityRefusal()
{
    return sample::jsonReply({{"Code", 40001}, {"Message", "登录已失效，请重新登录"}, {"Data", nullptr}});
}

} // namespace

void SampleActivities::install(DevServer& server, const std::filesystem::path& folder,
                               std::shared_ptr<Door> door, DevServer::Handler otherRemovals)
{
    auto activities = std::make_shared<SampleReaderActivities>(folder / "activities" / "mine.json", door);
    server.handle("GET", "/vote/api/MyColleActivity", [&server, activities, door](const RecordedRequest& request) {
        const auto user = door->reader(request);
        if (!user)
            return sampleActivityRefusal();
        return activities->with(user->key, server.baseUrl(), [&request](SampleActivityLists& lists) {
            return sampleActivityPage(lists.favourites, request);
        });
    });
    server.handle("GET", "/vote/api/MyParActivity", [&server, activities, door](const RecordedRequest& request) {
        const auto user = door->reader(request);
        if (!user)
            return sampleActivityRefusal();
        return activities->with(user->key, server.baseUrl(), [&request](SampleActivityLists& lists) {
            return sampleActivityPage(lists.joined, request);
        });
    });
    // A reader's removal of a favourite activity (`TypeValue` 12) takes it out
    // of the reader's own list; a removal without a session is refused.
    server.handle("POST", "/webapi/Article/DeleteCollection", [&server, activities, door,
                                                               otherRemovals](const RecordedRequest& request) {
        if (json::intValue(request.formValue("TypeValue").value_or("")) != kSampleActivityType && otherRemovals)
            return otherRemovals(request);
        const auto user = door->reader(request);
        if (!user)
            return sample::jsonReply({{"Result", 0}, {"Message", "登录已失效，请重新登录"}});
        const std::string id = request.formValue("TypeIndex").value_or("");
        return activities->with(user->key, server.baseUrl(), [&id](SampleActivityLists& lists) {
            auto& all = lists.favourites;
            all.erase(std::remove_if(all.begin(), all.end(),
                                     [&id](const nlohmann::json& activity) {
                                         return json::textValue(json::member(activity, "ActivityID")) == id;
                                     }),
                      all.end());
            return sample::jsonReply({{"Result", 1}, {"Message", "操作成功"}});
        });
    });
    // The sign-up form of an activity, for the reader that the address names.
    server.handle("GET", "/vote/Activity/SignActivityPost", [](const RecordedRequest& request) {
        Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>活动报名</title></head><body>"
                     "<h1>活动报名</h1><p>报名人：" +
                     sample::htmlText(request.queryValue("UserName").value_or("")) +
                     "</p><p>活动编号：" + sample::htmlText(request.queryValue("VoteTypeId").value_or("")) +
                     "</p><form><input name=\"Phone\" placeholder=\"联系电话\"><button>提交报名</button></form></body></html>";
        return reply;
    });
}

} // namespace devserver
