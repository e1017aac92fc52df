#include "devserver/SampleComments.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/RecordClock.h"
#include "devserver/Door.h"
#include "devserver/NewestFirst.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleRecords.h"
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
sample::PageSpan commentPageOf(const RecordedRequest& request)
{
    return sample::pageSpan(request, "Page", "PageSize", kSampleCommentPageSize);
}

// The comments and replies posted while the server runs, by "TypeValue/target
// id", and each reader's own, as "我的评论" lists them; each list is read a
// page at a time, newest first, ahead of its sample records.
class SamplePostedComments {
public:
    void add(const std::string& key, nlohmann::json comment, const std::string& author, nlohmann::json own)
    {
        std::lock_guard lock(mutex_);
        comment["Idx"] = nextIdx_;
        posted_[key].add(std::move(comment));
        addOwnLocked(author, std::move(own));
    }
    // An entry of the author's own alone: a review, listed where the mall lists it.
    void addOwn(const std::string& author, nlohmann::json own)
    {
        std::lock_guard lock(mutex_);
        addOwnLocked(author, std::move(own));
    }
    nlohmann::json pageBy(const std::string& author, sample::PageSpan span, const nlohmann::json& samples) const
    {
        std::lock_guard lock(mutex_);
        return pageLocked(byAuthor_, author, span, samples);
    }
    std::size_t countBy(const std::string& author) const
    {
        std::lock_guard lock(mutex_);
        auto found = byAuthor_.find(author);
        return found == byAuthor_.end() ? 0 : found->second.size();
    }
    nlohmann::json pageOf(const std::string& key, sample::PageSpan span, const nlohmann::json& samples) const
    {
        std::lock_guard lock(mutex_);
        return pageLocked(posted_, key, span, samples);
    }

private:
    void addOwnLocked(const std::string& author, nlohmann::json own)
    {
        own["idx"] = nextIdx_++;
        byAuthor_[author].add(std::move(own));
    }
    // Looked up without adding: a list nobody posted to stays unkept.
    static nlohmann::json pageLocked(const std::map<std::string, NewestFirst>& lists, const std::string& key,
                                     sample::PageSpan span, const nlohmann::json& samples)
    {
        auto found = lists.find(key);
        return found == lists.end() ? sample::slice(samples, span) : found->second.page(span, samples);
    }

    mutable std::mutex mutex_;
    std::map<std::string, NewestFirst> posted_;
    std::map<std::string, NewestFirst> byAuthor_;
    long long nextIdx_ = 90001;
};

// An article's counts from the sample lists; 0 for an article none lists.
nlohmann::json sampleArticleCounts(const std::filesystem::path& folder, const std::string& id)
{
    const nlohmann::json item = sample::listedArticle(folder, id, "");
    return {{"CommentCount", json::intValue(json::member(item, "CommentCount"))},
            {"ZambiaCount", json::intValue(json::member(item, "ZambiaCount"))}};
}

} // namespace

SampleComments::OwnComment SampleComments::install(DevServer& server, const std::filesystem::path& folder,
                                                   std::shared_ptr<Door> door, ArticleFavourite favourite)
{
    std::shared_ptr<SampleAccounts> accounts(door, &door->accounts());
    auto posted = std::make_shared<SamplePostedComments>();
    const std::filesystem::path comments = folder / "comments";
    // The profile counts what "我的评论" lists: the reader's posts and a sample
    // reader's samples. The accounts hold the counter, so it holds them plainly.
    accounts->recordCounts().add("CommentCount", [posted, comments, readers = accounts.get()](const std::string& user) {
        const nlohmann::json samples = readers->isSampleReader(user) ? sample::readJson(comments / "mine-me.json", "")
                                                                      : nlohmann::json::array();
        return static_cast<long long>(posted->countBy(user) + (samples.is_array() ? samples.size() : 0));
    });

    server.handlePrefix("GET", kSampleCommentsPath, [&server, comments, posted](const RecordedRequest& request) {
        const std::string id = commentIdAfter(request, kSampleCommentsPath);
        const std::string type = request.queryValue("TypeValue").value_or("");
        if (id.empty())
            return sample::jsonReply({{"Data", nlohmann::json::array()}});
        const std::string key = type + "/" + id;
        if (type == kSampleReplyType)
            return sample::jsonReply({{"Data", posted->pageOf(key, commentPageOf(request),
                                                              sample::readJson(comments / "replies.json", server.baseUrl()))}});
        nlohmann::json lists = sample::readJson(comments / "default.json", server.baseUrl());
        if (request.queryValue("IsHot").value_or("0") == "1")
            return sample::jsonReply({{"Data", sample::slice(json::member(lists, "Hot"), commentPageOf(request))}});
        return sample::jsonReply({{"Data", posted->pageOf(key, commentPageOf(request), json::member(lists, "Latest"))}});
    });

    // A comment is signed by the reader of the session, whatever the form names.
    server.handle("POST", "/webapi/Article/Comment", [&server, folder, door, posted](const RecordedRequest& request) {
        auto user = door->reader(request);
        if (!user)
            return sample::jsonReply({{"Message", "请先登录"}});
        const std::string detail = request.formValue("Detail").value_or("");
        const std::string target = request.formValue("ArticleId").value_or("");
        if (!plain::written(detail) || !isCommentIdDigits(target))
            return sample::jsonReply({{"Message", "评论失败"}});
        const auto& data = user->profile;
        const std::string type = request.formValue("TypeValue").value_or("");
        const std::string now = RecordClock::now();
        // In the reader's "我的评论", a comment on a listed article names it and its page.
        const nlohmann::json article = type == kSampleReplyType ? nullptr : sample::listedArticle(folder, target, server.baseUrl());
        posted->add(type + "/" + target,
                    {{"TypeIndex", target},
                     {"TypeValue", type},
                     {"HeadImg", json::member(data, "ImageUrl")},
                     {"UserName", json::member(data, "User_Name")},
                     {"Detail", detail},
                     {"PostDate", now},
                     {"CommentCount", 0},
                     {"ZambiaCount", 0},
                     {"ArticleTitle", nullptr}},
                    user->key,
                    {{"Image", json::member(data, "ImageUrl")},
                     {"Uid", json::member(data, "User_Name")},
                     {"Detail", detail},
                     {"TableIndex", target},
                     {"TypeValue", type},
                     {"PostDate", now},
                     {"Expense", ""},
                     {"Value", ""},
                     {"Title", json::textValue(json::member(article, "Title"))},
                     {"Url", json::textValue(json::member(article, "Url"))}});
        return sample::jsonReply({{"Result", 1}, {"Message", "评论成功"}});
    });

    server.handlePrefix("GET", kSampleArticleCountsPath, [folder, door, favourite](const RecordedRequest& request) {
        const std::string id = commentIdAfter(request, kSampleArticleCountsPath);
        nlohmann::json counts = sampleArticleCounts(folder, id);
        const auto user = door->reader(request);
        counts["IsCollected"] = user && favourite && !id.empty() && favourite(user->key, id) ? 1 : 0;
        return sample::jsonReply(counts);
    });

    // A reader's own comments ("me"): those posted while the server runs, newest
    // first, then a sample reader's of the sample file; the comments on them
    // ("other"): a sample reader's of the sample file. A registered reader
    // starts with none.
    server.handlePrefix("GET", kSampleMyCommentsPath, [&server, comments, accounts, posted](const RecordedRequest& request) {
        const auto user = accounts->reader(Door::token(request));
        if (!user)
            return sample::jsonReply({{"Code", 40001}, {"Message", "登录已失效，请重新登录"}, {"Data", nullptr}});
        const std::string mode = request.path.substr(std::string(kSampleMyCommentsPath).size());
        if (mode != "me" && mode != "other")
            return sample::jsonReply({{"Code", 10001}, {"Message", "参数错误"}, {"Data", nullptr}});
        const nlohmann::json samples = accounts->isSampleReader(*user)
                                          ? sample::readJson(comments / ("mine-" + mode + ".json"), server.baseUrl())
                                          : nlohmann::json::array();
        const sample::PageSpan span = commentPageOf(request);
        nlohmann::json page = mode == "me" ? posted->pageBy(*user, span, samples) : sample::slice(samples, span);
        return sample::jsonReply({{"Code", 0}, {"Message", ""}, {"Data", {{"Data", std::move(page)}}}});
    });
    return [posted](const std::string& user, nlohmann::json entry) { posted->addOwn(user, std::move(entry)); };
}

} // namespace devserver
