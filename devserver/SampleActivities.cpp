#include "devserver/SampleActivities.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/Door.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleRecords.h"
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
    SampleReaderActivities(std::filesystem::path file, std::shared_ptr<SampleAccounts> accounts)
        : file_(std::move(file)), accounts_(std::move(accounts))
    {
    }

    // Runs `use` on the reader's lists under the lock; a sample reader's are
    // read at the reader's first request, once the server knows its address.
    template <class Use>
    auto with(const std::string& user, const std::string& baseUrl, Use use)
    {
        std::lock_guard lock(mutex_);
        auto [found, added] = byReader_.try_emplace(user);
        if (added && accounts_->isSampleReader(user)) {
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
    std::shared_ptr<SampleAccounts> accounts_;
    std::mutex mutex_;
    std::map<std::string, SampleActivityLists> byReader_;
};

Reply sampleActivityPage(const nlohmann::json& all, const RecordedRequest& request)
{
    return sample::jsonReply({{"Code", 0},
                              {"Message", ""},
                              {"Data", sample::slice(all, request, "PageIndex", "PageSize", kSampleActivityPageSize)}});
}

void eraseSampleActivity(nlohmann::json& all, const std::string& id)
{
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&id](const nlohmann::json& activity) {
                                 return json::textValue(json::member(activity, "ActivityID")) == id;
                             }),
              all.end());
}

Reply sampleActivityRefusal()
{
    return sample::jsonReply({{"Code", 40001}, {"Message", "登录已失效，请重新登录"}, {"Data", nullptr}});
}

} // namespace

void SampleActivities::install(DevServer& server, const std::filesystem::path& folder,
                               std::shared_ptr<Door> door, DevServer::Handler otherRemovals,
                               DevServer::Handler otherAdditions)
{
    std::shared_ptr<SampleAccounts> accounts(door, &door->accounts());
    auto activities = std::make_shared<SampleReaderActivities>(folder / "activities" / "mine.json", accounts);
    // The profile's favourites count the reader's favourite activities too;
    // the accounts hold the counter, so it holds nothing of theirs.
    accounts->recordCounts().add("CollectCount", [&server, weak = std::weak_ptr(activities)](const std::string& user) {
        auto kept = weak.lock();
        return kept ? kept->with(user, server.baseUrl(),
                                 [](SampleActivityLists& lists) { return static_cast<long long>(lists.favourites.size()); })
                    : 0LL;
    });
    // A reader's favourite activity (`TypeValue` 12) joins the reader's own
    // list, first and once; one the city does not hold is refused.
    server.handle("POST", "/webapi/Article/PostCollection", [&server, folder, activities, accounts,
                                                             otherAdditions](const RecordedRequest& request) {
        if (json::intValue(request.formValue("TypeValue").value_or("")) != kSampleActivityType && otherAdditions)
            return otherAdditions(request);
        const auto user = accounts->reader(Door::token(request));
        if (!user)
            return sample::jsonReply({{"Result", 0}, {"Message", "登录已失效，请重新登录"}});
        const std::string id = request.formValue("TypeIndex").value_or("");
        nlohmann::json activity = sample::cityActivity(folder, id, server.baseUrl());
        if (!activity.is_object())
            return sample::jsonReply({{"Result", 0}, {"Message", "收藏失败，内容不存在"}});
        return activities->with(*user, server.baseUrl(), [&id, &activity](SampleActivityLists& lists) {
            eraseSampleActivity(lists.favourites, id);
            lists.favourites.insert(lists.favourites.begin(), std::move(activity));
            return sample::jsonReply({{"Result", 1}, {"Message", "操作成功"}});
        });
    });
    server.handle("GET", "/vote/api/MyColleActivity", [&server, activities, accounts](const RecordedRequest& request) {
        const auto user = accounts->reader(Door::token(request));
        if (!user)
            return sampleActivityRefusal();
        return activities->with(*user, server.baseUrl(), [&request](SampleActivityLists& lists) {
            return sampleActivityPage(lists.favourites, request);
        });
    });
    server.handle("GET", "/vote/api/MyParActivity", [&server, activities, accounts](const RecordedRequest& request) {
        const auto user = accounts->reader(Door::token(request));
        if (!user)
            return sampleActivityRefusal();
        return activities->with(*user, server.baseUrl(), [&request](SampleActivityLists& lists) {
            return sampleActivityPage(lists.joined, request);
        });
    });
    // A reader's removal of a favourite activity (`TypeValue` 12) takes it out
    // of the reader's own list; a removal without a session is refused.
    server.handle("POST", "/webapi/Article/DeleteCollection", [&server, activities, accounts,
                                                               otherRemovals](const RecordedRequest& request) {
        if (json::intValue(request.formValue("TypeValue").value_or("")) != kSampleActivityType && otherRemovals)
            return otherRemovals(request);
        const auto user = accounts->reader(Door::token(request));
        if (!user)
            return sample::jsonReply({{"Result", 0}, {"Message", "登录已失效，请重新登录"}});
        const std::string id = request.formValue("TypeIndex").value_or("");
        return activities->with(*user, server.baseUrl(), [&id](SampleActivityLists& lists) {
            eraseSampleActivity(lists.favourites, id);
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
