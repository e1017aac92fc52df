#include "devserver/SampleRoutes.h"

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

constexpr int kDefaultPageSize = 15;
constexpr int kLargestPageSize = 100;

Reply jsonReply(const nlohmann::json& value)
{
    Reply reply;
    reply.body = value.dump();
    return reply;
}

// A sample file's JSON value, with the server's address filled in; null when
// the file is missing or is not JSON.
nlohmann::json readJson(const std::filesystem::path& file, const std::string& baseUrl)
{
    auto text = SampleData::readText(file, baseUrl);
    if (!text)
        return nullptr;
    return platform::json::parse(*text).value_or(nullptr);
}

// An id from the query as a file name part: digits only, so that what a client
// sends can never name a file outside the folder.
std::optional<std::string> idFrom(const RecordedRequest& request, const std::string& name)
{
    auto value = request.queryValue(name);
    if (!value || value->empty() || value->size() > 18
        || !std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::to_string(std::stoll(*value));
}

int intFrom(const RecordedRequest& request, const std::string& name, int fallback)
{
    auto value = request.queryValue(name);
    return value ? platform::json::intValue(*value) : fallback;
}

// One page of a list reply: the whole "TopArticle", and the items of
// "ArticleList" on page PageIndex (counted from 1) of PageSize items.
nlohmann::json page(nlohmann::json list, const RecordedRequest& request)
{
    if (!list.is_object())
        list = nlohmann::json::object();
    int index = intFrom(request, "PageIndex", 1);
    int size = intFrom(request, "PageSize", kDefaultPageSize);
    if (size < 1 || size > kLargestPageSize)
        size = kDefaultPageSize;
    const nlohmann::json& all = platform::json::member(list, "ArticleList");
    nlohmann::json items = nlohmann::json::array();
    if (index >= 1 && all.is_array()) {
        auto first = static_cast<std::size_t>(index - 1) * static_cast<std::size_t>(size);
        for (auto i = first; i < all.size() && i < first + static_cast<std::size_t>(size); ++i)
            items.push_back(all[i]);
    }
    list["ArticleList"] = std::move(items);
    if (!list["TopArticle"].is_array())
        list["TopArticle"] = nlohmann::json::array();
    return list;
}

Reply login(const RecordedRequest& request, const std::filesystem::path& folder, const std::string& baseUrl)
{
    auto uid = request.formValue("Uid");
    auto pwd = request.formValue("Pwd");
    nlohmann::json users = readJson(folder / "users.json", baseUrl);
    if (uid && pwd && users.is_array()) {
        for (const auto& user : users) {
            if (platform::json::textValue(platform::json::member(user, "Uid")) == *uid
                && platform::json::textValue(platform::json::member(user, "PwdMd5")) == *pwd) {
                return jsonReply({{"Code", 0},
                                  {"Message", "登录成功"},
                                  {"Token", platform::json::member(user, "Token")},
                                  {"Data", platform::json::member(user, "Data")}});
            }
        }
    }
    return jsonReply({{"Code", 10001}, {"Message", "用户名或密码错误"}, {"Data", nullptr}});
}

} // namespace

void SampleRoutes::install(DevServer& server, const std::filesystem::path& folder)
{
    server.handle("GET", "/webapi/Article/Classify", [&server, folder](const RecordedRequest& request) {
        auto type = idFrom(request, "TypeId");
        nlohmann::json columns = type ? readJson(folder / "columns" / ("type-" + *type + ".json"), server.baseUrl())
                                      : nullptr;
        return jsonReply(columns.is_array() ? columns : nlohmann::json::array());
    });
    server.handle("GET", "/webapi/Article/List", [&server, folder](const RecordedRequest& request) {
        auto channel = idFrom(request, "ClassifyIdx");
        nlohmann::json list = channel ? readJson(folder / "lists" / ("channel-" + *channel + ".json"), server.baseUrl())
                                      : nullptr;
        return jsonReply(page(std::move(list), request));
    });
    server.handle("GET", "/webapi/Article/SubjectList", [&server, folder](const RecordedRequest& request) {
        auto subject = idFrom(request, "SubjectId");
        nlohmann::json list = subject ? readJson(folder / "subjects" / ("subject-" + *subject + ".json"), server.baseUrl())
                                      : nullptr;
        return jsonReply(page(std::move(list), request));
    });
    server.handle("POST", "/api/Auth/CheckUserPWD", [&server, folder](const RecordedRequest& request) {
        return login(request, folder, server.baseUrl());
    });
}

} // namespace devserver
