#include "devserver/SampleComments.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

namespace json = platform::json;

constexpr const char* kSampleCommentsPath = "/webapi/CommentApi/GetComments/";
constexpr const char* kSampleArticleCountsPath = "/webapi/Article/GetArticle/";
constexpr const char* kSampleMyCommentsPath = "/api/User/QueryCommentWithMe/";
// The content type of a reply to a comment.
constexpr const char* kSampleReplyType = "11";
constexpr int kSampleCommentPageSize = 15;

bool isCommentIdDigits(const std::string& text)
{
    return !text.empty() && text.size() <= 18 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The id after a path prefix: digits only, so a request can never name a file.
std::string commentIdAfter(const RecordedRequest& request, const std::string& prefix)
{
    std::string rest = request.path.substr(std::min(prefix.size(), request.path.size()));
    return isCommentIdDigits(rest) ? rest : "";
}

// Page "Page" (from 1) of "PageSize" items, as the comment servers page their lists.
nlohmann::json commentPageOf(const nlohmann::json& all, const RecordedRequest& request)
{
    return sample::slice(all, request, "Page", "PageSize", kSampleCommentPageSize);
}

std::string commentPostTime()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

// The comments and replies posted while the server runs, newest first, by
// "TypeValue/target id".
class SamplePostedComments {
public:
    void add(const std::string& key, nlohmann::json comment)
    {
        std::lock_guard lock(mutex_);
        comment["Idx"] = nextIdx_++;
        auto& list = posted_[key];
        list.insert(list.begin(), std::move(comment));
    }
    std::vector<nlohmann::json> of(const std::string& key) const
    {
        std::lock_guard lock(mutex_);
        auto found = posted_.find(key);
        return found == posted_.end() ? std::vector<nlohmann::json>() : found->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<nlohmann::json>> posted_;
    long long nextIdx_ = 90001;
};

// The latest comments of a target: those posted, then the sample ones.
nlohmann::json latestComments(const SamplePostedComments& posted, const std::string& key, const nlohmann::json& sample)
{
    nlohmann::json all = nlohmann::json::array();
    for (auto& comment : posted.of(key))
        all.push_back(std::move(comment));
    if (sample.is_array())
        for (const auto& comment : sample)
            all.push_back(comment);
    return all;
}

// An article's counts from the sample lists; 0 for an article none lists.
nlohmann::json sampleArticleCounts(const std::filesystem::path& folder, const std::string& id)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "lists", error)) {
        nlohmann::json list = sample::readJson(entry.path(), "");
        for (const char* key : {"ArticleList", "TopArticle"}) {
            const auto& items = json::member(list, key);
            if (!items.is_array())
                continue;
            for (const auto& item : items)
                if (json::textValue(json::member(item, "Id")) == id)
                    return {{"CommentCount", json::intValue(json::member(item, "CommentCount"))},
                            {"ZambiaCount", json::intValue(json::member(item, "ZambiaCount"))}};
        }
    }
    return {{"CommentCount", 0}, {"ZambiaCount", 0}};
}

} // namespace

void SampleComments::install(DevServer& server, const std::filesystem::path& folder,
                             std::shared_ptr<SampleAccounts> accounts)
{
    auto posted = std::make_shared<SamplePostedComments>();
    const std::filesystem::path comments = folder / "comments";

    server.handlePrefix("GET", kSampleCommentsPath, [&server, comments, posted](const RecordedRequest& request) {
        const std::string id = commentIdAfter(request, kSampleCommentsPath);
        const std::string type = request.queryValue("TypeValue").value_or("");
        if (id.empty())
            return sample::jsonReply({{"Data", nlohmann::json::array()}});
        const std::string key = type + "/" + id;
        if (type == kSampleReplyType)
            return sample::jsonReply({{"Data", commentPageOf(latestComments(*posted, key, sample::readJson(comments / "replies.json", server.baseUrl())), request)}});
        nlohmann::json lists = sample::readJson(comments / "default.json", server.baseUrl());
        if (request.queryValue("IsHot").value_or("0") == "1")
            return sample::jsonReply({{"Data", commentPageOf(json::member(lists, "Hot"), request)}});
        return sample::jsonReply({{"Data", commentPageOf(latestComments(*posted, key, json::member(lists, "Latest")), request)}});
    });

    server.handle("POST", "/webapi/Article/Comment", [&server, accounts, posted](const RecordedRequest& request) {
        auto user = accounts->byToken(request.formValue("Token").value_or(""), server.baseUrl());
        if (!user)
            return sample::jsonReply({{"Message", "请先登录"}});
        const std::string detail = request.formValue("Detail").value_or("");
        const std::string target = request.formValue("ArticleId").value_or("");
        if (detail.empty() || !isCommentIdDigits(target))
            return sample::jsonReply({{"Message", "评论失败"}});
        const auto& data = json::member(*user, "Data");
        posted->add(request.formValue("TypeValue").value_or("") + "/" + target,
                    {{"TypeIndex", target},
                     {"TypeValue", request.formValue("TypeValue").value_or("")},
                     {"HeadImg", json::member(data, "ImageUrl")},
                     {"UserName", json::member(data, "User_Name")},
                     {"Detail", detail},
                     {"PostDate", commentPostTime()},
                     {"CommentCount", 0},
                     {"ZambiaCount", 0},
                     {"ArticleTitle", nullptr}});
        return sample::jsonReply({{"Result", 1}, {"Message", "评论成功"}});
    });

    server.handlePrefix("GET", kSampleArticleCountsPath, [folder](const RecordedRequest& request) {
        nlohmann::json counts = sampleArticleCounts(folder, commentIdAfter(request, kSampleArticleCountsPath));
        counts["IsCollected"] = 0;
        return sample::jsonReply(counts);
    });

    server.handlePrefix("GET", kSampleMyCommentsPath, [&server, comments, accounts](const RecordedRequest& request) {
        if (!accounts->byToken(request.queryValue("Token").value_or(""), server.baseUrl()))
            return sample::jsonReply({{"Code", 40001}, {"Message", "登录已失效，请重新登录"}, {"Data", nullptr}});
        const std::string mode = request.path.substr(std::string(kSampleMyCommentsPath).size());
        if (mode != "me" && mode != "other")
            return sample::jsonReply({{"Code", 10001}, {"Message", "参数错误"}, {"Data", nullptr}});
        nlohmann::json all = sample::readJson(comments / ("mine-" + mode + ".json"), server.baseUrl());
        return sample::jsonReply({{"Code", 0}, {"Message", ""}, {"Data", {{"Data", commentPageOf(all, request)}}}});
    });
}

} // namespace devserver
