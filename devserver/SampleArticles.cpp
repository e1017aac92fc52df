#include "devserver/SampleArticles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/SampleData.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace devserver {

namespace {

namespace json = platform::json;

constexpr const char* kArticlePagePath = "/ui/Article/Detail.html";
constexpr const char* kArticleReadPrefix = "/ui//Article/ArticleRead/";
constexpr const char* kLivePagePath = "/ui/Page/Live.html";
constexpr long long kLiveMediaType = 8;

// An id as the pages take it: decimal digits only.
std::optional<std::string> articleIdOf(const std::string& text)
{
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::to_string(std::stoll(text));
}

// The records of the folder's lists by id, found once the server's address is
// known (the records name it), with the bodies of `articles/bodies.json`.
class ArticleShelf {
public:
    explicit ArticleShelf(std::filesystem::path folder)
        : folder_(std::move(folder))
    {
    }

    // The record of the article `id`, or null.
    nlohmann::json record(const std::string& id, const std::string& baseUrl)
    {
        std::lock_guard lock(mutex_);
        load(baseUrl);
        auto found = records_.find(id);
        return found == records_.end() ? nlohmann::json(nullptr) : found->second;
    }

    nlohmann::json body(const std::string& id) const
    {
        std::lock_guard lock(mutex_);
        return json::member(bodies_, id);
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    // A file of the shelf as read: its text, or none when it is not there or
    // refused in a way that stays so (the shelf then goes without its records
    // or bodies), or a read that failed for a moment (the server out of
    // descriptors with many connections open).
    struct ShelfFile {
        std::optional<std::string> text;
        bool failedForAMoment = false;
    };

    static ShelfFile read(const std::filesystem::path& file, const std::string& baseUrl)
    {
        std::error_code failure;
        ShelfFile read{SampleData::readText(file, baseUrl, &failure)};
        read.failedForAMoment = !read.text && platform::AtomicFile::mayPassLater(failure);
        return read;
    }

    // Read once and kept for the run. Only a read that failed for a moment
    // leaves the shelf unkept, for the next request to read again, rather than
    // every article page of the run going without its record; a file that is
    // missing (a folder without `articles/bodies.json`) or refused for good is
    // none, as it would be at every later read.
    // With mutex_ held.
    void load(const std::string& baseUrl)
    {
        if (loaded_)
            return;
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 folder_, std::filesystem::directory_options::skip_permission_denied, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory() && it->path().filename() == "static")
                it.disable_recursion_pending();
            else if (it->is_regular_file() && it->path().extension() == ".json")
                files.push_back(it->path());
        }
        if (error && platform::AtomicFile::mayPassLater(error))
            return;
        // The first record of an id, files in name order, wins.
        std::sort(files.begin(), files.end());
        std::map<std::string, nlohmann::json> records;
        for (const auto& file : files) {
            const ShelfFile list = read(file, baseUrl);
            if (list.failedForAMoment)
                return;
            collect(json::parse(list.text.value_or("")).value_or(nullptr), records);
        }
        const ShelfFile bodies = read(folder_ / "articles" / "bodies.json", baseUrl);
        if (bodies.failedForAMoment)
            return;
        records_ = std::move(records);
        bodies_ = json::parse(bodies.text.value_or("")).value_or(nullptr);
        loaded_ = true;
    }

    // Every object of `value` whose "Url" is the article page of its own "Id".
    static void collect(const nlohmann::json& value, std::map<std::string, nlohmann::json>& records)
    {
        if (value.is_array()) {
            for (const auto& item : value)
                collect(item, records);
            return;
        }
        if (!value.is_object())
            return;
        const std::string url = json::textValue(json::member(value, "Url"));
        const std::string id = json::textValue(json::member(value, "Id"));
        const std::string page = std::string(kArticlePagePath) + "?Id=";
        const auto at = url.find(page);
        if (!id.empty() && at != std::string::npos && url.substr(at + page.size()) == id)
            records.try_emplace(id, value);
        for (const auto& [key, member] : value.items())
            collect(member, records);
    }

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    std::map<std::string, nlohmann::json> records_;
    nlohmann::json bodies_;
};

// A server date-time as the pages show it: "2026-02-27T09:30:12.347" as "2026-02-27 09:30".
std::string pageTime(const nlohmann::json& value)
{
    std::string text = json::textValue(value);
    text = text.substr(0, text.find('.'));
    std::replace(text.begin(), text.end(), 'T', ' ');
    return text.substr(0, 16);
}

bool isLive(const nlohmann::json& record)
{
    return json::longValue(json::member(record, "MediaType")) == kLiveMediaType;
}

// The line under the title: the outlet and the time, or a live item's state.
std::string metaLine(const nlohmann::json& record)
{
    if (!isLive(record))
        return "霁川融媒 " + pageTime(json::member(record, "PostDateTime"));
    const std::string people = json::textValue(json::member(record, "ParNum")) + "人参与";
    switch (json::longValue(json::member(record, "LiveStatus"))) {
    case 1: return "直播预告 · " + pageTime(json::member(record, "LiveStartTime")) + " 开始";
    case 2: return "直播中 · " + people;
    default: return "直播回看 · " + people;
    }
}

// The body's paragraphs: those of the article's body, else its summary.
std::vector<std::string> paragraphsOf(const nlohmann::json& record, const nlohmann::json& body)
{
    std::vector<std::string> paragraphs;
    const auto& given = json::member(body, "Paragraphs");
    for (const auto& paragraph : given.is_array() ? given : nlohmann::json::array())
        paragraphs.push_back(json::textValue(paragraph));
    const std::string summary = json::textValue(json::member(record, "Description"));
    if (paragraphs.empty() && !summary.empty())
        paragraphs.push_back(summary);
    return paragraphs;
}

std::map<std::string, std::string> pageValues(ArticleShelf& shelf, const nlohmann::json& record,
                                              const std::string& baseUrl)
{
    // Without a layout engine a page is as high as its body says: a line of
    // about twenty characters of the phone's width is 28 pixels.
    constexpr double kHeadHeight = 160;
    constexpr double kPictureHeight = 220;
    constexpr double kCharactersALine = 20;
    constexpr double kLineHeight = 28;
    constexpr double kParagraphGap = 16;

    const std::string id = json::textValue(json::member(record, "Id"));
    const nlohmann::json body = shelf.body(id);
    double height = kHeadHeight;
    std::string paragraphs;
    for (const auto& paragraph : paragraphsOf(record, body)) {
        paragraphs += "<p>" + sample::htmlText(paragraph) + "</p>\n";
        const double lines = std::max(1.0, std::ceil(static_cast<double>(platform::text::utf16Length(paragraph)) / kCharactersALine));
        height += lines * kLineHeight + kParagraphGap;
    }
    std::string picture = json::textValue(json::member(body, "Picture"));
    if (picture.empty())
        picture = json::textValue(json::member(record, "ImgSrc"));
    if (!picture.empty()) {
        // A record names its picture by its path on the picture site.
        if (!picture.starts_with("http://") && !picture.starts_with("https://"))
            picture = "/site" + std::string(picture.starts_with("/") ? "" : "/") + picture;
        picture = "<img src=\"" + sample::htmlText(picture) + "\" alt=\"\">";
        height += kPictureHeight;
    }
    std::string related;
    const auto& relatedIds = json::member(body, "Related");
    for (const auto& relatedId : relatedIds.is_array() ? relatedIds : nlohmann::json::array()) {
        const std::string other = json::textValue(relatedId);
        const nlohmann::json otherRecord = shelf.record(other, baseUrl);
        if (otherRecord.is_object())
            related += "<p><a href=\"" + std::string(kArticlePagePath) + "?Id=" + sample::htmlText(other) + "\">相关阅读：" +
                       sample::htmlText(json::textValue(json::member(otherRecord, "Title"))) + "</a></p>\n";
    }
    return {{"Id", sample::htmlText(id)},
            {"Title", sample::htmlText(json::textValue(json::member(record, "Title")))},
            {"Meta", sample::htmlText(metaLine(record))},
            {"Picture", picture},
            {"Body", paragraphs},
            {"Related", related},
            {"Height", std::to_string(static_cast<long long>(height))}};
}

Reply articleNotFound()
{
    return {404, "<!DOCTYPE html><html><body><p>页面不存在</p></body></html>", "text/html; charset=utf-8"};
}

// The page of template `file` for the article `id`, or 404 when no record has
// that id (or, for the live page, when it is no live item).
Reply articlePage(ArticleShelf& shelf, const std::optional<std::string>& id, const std::string& baseUrl,
                  const char* file, bool liveOnly)
{
    const nlohmann::json record = id ? shelf.record(*id, baseUrl) : nlohmann::json(nullptr);
    if (!record.is_object() || (liveOnly && !isLive(record)))
        return articleNotFound();
    auto page = SampleData::readText(shelf.folder() / "articles" / file, baseUrl);
    if (!page)
        return articleNotFound();
    return {200, sample::fillPage(*page, pageValues(shelf, record, baseUrl)), "text/html; charset=utf-8"};
}

} // namespace

void SampleArticles::install(DevServer& server, const std::filesystem::path& folder)
{
    auto shelf = std::make_shared<ArticleShelf>(folder);
    server.handle("GET", kArticlePagePath, [&server, shelf](const RecordedRequest& request) {
        return articlePage(*shelf, articleIdOf(request.queryValue("Id").value_or("")), server.baseUrl(),
                           "article.html", false);
    });
    // Server pages and the user's comments name an article by a link with its id in the path.
    server.handlePrefix("GET", kArticleReadPrefix, [&server, shelf](const RecordedRequest& request) {
        return articlePage(*shelf, articleIdOf(request.path.substr(std::string(kArticleReadPrefix).size())),
                           server.baseUrl(), "article.html", false);
    });
    server.handle("GET", kLivePagePath, [&server, shelf](const RecordedRequest& request) {
        return articlePage(*shelf, articleIdOf(request.queryValue("Id").value_or("")), server.baseUrl(), "live.html",
                           true);
    });
}

} // namespace devserver
