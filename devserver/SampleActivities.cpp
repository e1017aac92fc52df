#include "devserver/SampleActivities.h"

#include <algorithm>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

namespace json = platform::json;

constexpr int kSampleActivityPageSize = 15;
constexpr int kSampleActivityType = 12;

// The reader's activities, shared by the handlers; a removed favourite stays
// removed while the server runs.
struct SampleActivityLists {
    std::mutex mutex;
    bool loaded = false;
    nlohmann::json favourites = nlohmann::json::array();
    nlohmann::json joined = nlohmann::json::array();

    // Read at the first request, once the server knows its own address.
    void loadOnce(const std::filesystem::path& file, const std::string& baseUrl)
    {
        if (loaded)
            return;
        loaded = true;
        nlohmann::json mine = sample::readJson(file, baseUrl);
        if (json::member(mine, "Favourites").is_array())
            favourites = json::member(mine, "Favourites");
        if (json::member(mine, "Joined").is_array())
            joined = json::member(mine, "Joined");
    }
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
                               std::shared_ptr<SampleAccounts> accounts, DevServer::Handler otherRemovals)
{
    auto lists = std::make_shared<SampleActivityLists>();
    const std::filesystem::path file = folder / "activities" / "mine.json";
    auto signedIn = [&server, accounts](const std::string& token) {
        return accounts->byToken(token, server.baseUrl()).has_value();
    };
    server.handle("GET", "/vote/api/MyColleActivity", [&server, lists, file, signedIn](const RecordedRequest& request) {
        if (!signedIn(request.queryValue("Token").value_or("")))
            return sampleActivityRefusal();
        std::lock_guard<std::mutex> lock(lists->mutex);
        lists->loadOnce(file, server.baseUrl());
        return sampleActivityPage(lists->favourites, request);
    });
    server.handle("GET", "/vote/api/MyParActivity", [&server, lists, file, signedIn](const RecordedRequest& request) {
        if (!signedIn(request.queryValue("Token").value_or("")))
            return sampleActivityRefusal();
        std::lock_guard<std::mutex> lock(lists->mutex);
        lists->loadOnce(file, server.baseUrl());
        return sampleActivityPage(lists->joined, request);
    });
    // Every removal of an activity is taken, as the sample replies take every
    // user action; a signed-in reader's removal also leaves the list.
    server.handle("POST", "/webapi/Article/DeleteCollection", [&server, lists, file, signedIn,
                                                               otherRemovals](const RecordedRequest& request) {
        if (json::intValue(request.formValue("TypeValue").value_or("")) != kSampleActivityType && otherRemovals)
            return otherRemovals(request);
        if (signedIn(request.formValue("Token").value_or(""))) {
            const std::string id = request.formValue("TypeIndex").value_or("");
            std::lock_guard<std::mutex> lock(lists->mutex);
            lists->loadOnce(file, server.baseUrl());
            auto& all = lists->favourites;
            all.erase(std::remove_if(all.begin(), all.end(),
                                     [&id](const nlohmann::json& activity) {
                                         return json::textValue(json::member(activity, "ActivityID")) == id;
                                     }),
                      all.end());
        }
        return sample::jsonReply({{"Result", 1}, {"Message", "操作成功"}});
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
