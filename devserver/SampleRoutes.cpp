#include "devserver/SampleRoutes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/Door.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleActivities.h"
#include "devserver/SampleArticles.h"
#include "devserver/SampleComments.h"
#include "devserver/SampleCoins.h"
#include "devserver/SampleDiscover.h"
#include "devserver/SampleMallRoutes.h"
#include "devserver/SampleFavourites.h"
#include "devserver/SampleOrders.h"
#include "devserver/SampleReplies.h"
#include "devserver/SampleSettings.h"
#include "devserver/SampleUserCentre.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

constexpr int kDefaultPageSize = 15;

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

using sample::intFrom;
using sample::jsonReply;
using sample::readJson;
using sample::slice;

// One page of a list reply: the whole "TopArticle", and the items of
// "ArticleList" on page PageIndex (counted from 1) of PageSize items.
nlohmann::json page(nlohmann::json list, const RecordedRequest& request)
{
    if (!list.is_object())
        list = nlohmann::json::object();
    list["ArticleList"] = slice(platform::json::member(list, "ArticleList"), request, "PageIndex", "PageSize",
                                kDefaultPageSize);
    if (!list["TopArticle"].is_array())
        list["TopArticle"] = nlohmann::json::array();
    return list;
}

constexpr int kMallPageSize = 20;

// The mall home's first page: the banner, categories and subjects of the
// sample file, with the first page of the hot recommendations.
Reply mallIndex(const std::filesystem::path& folder, const std::string& baseUrl)
{
    nlohmann::json index = readJson(folder / "mall" / "index.json", baseUrl);
    if (!index.is_object())
        index = nlohmann::json::object();
    nlohmann::json goods = readJson(folder / "mall" / "goods.json", baseUrl);
    nlohmann::json first = nlohmann::json::array();
    for (std::size_t i = 0; goods.is_array() && i < goods.size() && i < kMallPageSize; ++i)
        first.push_back(goods[i]);
    index["HotRecommends"] = std::move(first);
    return jsonReply(index);
}

// A later page of the hot recommendations, by Page and PageSize, as the
// account server pages its lists: the goods under "Data" inside "Data".
Reply hotRecommends(const RecordedRequest& request, const std::filesystem::path& folder, const std::string& baseUrl)
{
    nlohmann::json goods = readJson(folder / "mall" / "goods.json", baseUrl);
    nlohmann::json items = slice(goods, request, "Page", "PageSize", kMallPageSize);
    return jsonReply({{"Code", 0}, {"Message", ""}, {"Data", {{"Data", std::move(items)}}}});
}

double secondsSinceEpoch()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The flash sale: the running or the coming goods of the sample file by
// GrapType, paged like the other mall lists. The running sale started half an
// hour before the server did and ends the file's number of seconds after it;
// the coming sale starts its number of seconds after the server started, so a
// person sees both countdowns run. Times come as the account server writes
// them, with a "T" and milliseconds.
Reply flashSale(const RecordedRequest& request, const std::filesystem::path& folder, const std::string& baseUrl,
                double serverStart)
{
    static const platform::DateFormatter serverTime("yyyy-MM-dd'T'HH:mm:ss.SSS");
    nlohmann::json sale = readJson(folder / "mall" / "flash-sale.json", baseUrl);
    const bool coming = intFrom(request, "GrapType", 0) == 1;
    const double runningStart = serverStart - 1800;
    const double runningEnd = serverStart + platform::json::doubleValue(platform::json::member(sale, "RunningEndsInSeconds"));
    const double comingStart = serverStart + platform::json::doubleValue(platform::json::member(sale, "ComingStartsInSeconds"));
    const double comingEnd = comingStart + (runningEnd - runningStart);
    nlohmann::json data = {
        {"StartTime", serverTime.stringFromDate(coming ? comingStart : runningStart)},
        {"EndTime", serverTime.stringFromDate(coming ? comingEnd : runningEnd)},
        {"AnotherStartTime", serverTime.stringFromDate(coming ? runningStart : comingStart)},
        {"TimeStamp", static_cast<long long>(secondsSinceEpoch())},
        {"GrapProducts", slice(platform::json::member(sale, coming ? "Coming" : "Running"), request, "Page", "PageSize",
                               kMallPageSize)}};
    return jsonReply({{"Code", 0}, {"Message", ""}, {"Data", std::move(data)}});
}

// The hot search words of the mall search, under "Data" inside "Data".
Reply hotWords(const std::filesystem::path& folder, const std::string& baseUrl)
{
    nlohmann::json words = platform::json::member(readJson(folder / "mall" / "hot-words.json", baseUrl), "Words");
    nlohmann::json list = nlohmann::json::array();
    for (const auto& word : words.is_array() ? words : nlohmann::json::array())
        list.push_back({{"SearchName", word}});
    return jsonReply({{"Code", 0}, {"Message", ""}, {"Data", {{"Data", std::move(list)}}}});
}

// The mall's search: the entries of `all` whose `nameKey` holds "Key" and, for
// a "ClassifyID" other than 0 or empty, whose "ClassifyIdx" is it; "Type" "Top"
// puts the entries with the most of `topKey` first, and for shops "Distance"
// the nearest first. Paged by Page and PageSize under "Data" inside "Data".
Reply mallSearch(const RecordedRequest& request, const nlohmann::json& all, const char* nameKey, const char* topKey,
                 bool sortByDistance)
{
    using platform::json::member;
    const std::string key = request.queryValue("Key").value_or("");
    const std::string category = request.queryValue("ClassifyID").value_or("");
    const std::string order = request.queryValue("Type").value_or("");
    std::vector<nlohmann::json> found;
    for (const auto& entry : all.is_array() ? all : nlohmann::json::array()) {
        if (platform::json::textValue(member(entry, nameKey)).find(key) == std::string::npos)
            continue;
        if (!category.empty() && category != "0" && platform::json::textValue(member(entry, "ClassifyIdx")) != category)
            continue;
        found.push_back(entry);
    }
    auto number = [](const nlohmann::json& entry, const char* name) {
        return platform::json::doubleValue(member(entry, name));
    };
    if (order == "Top")
        std::stable_sort(found.begin(), found.end(),
                         [&](const auto& a, const auto& b) { return number(a, topKey) > number(b, topKey); });
    else if (sortByDistance)
        std::stable_sort(found.begin(), found.end(),
                         [&](const auto& a, const auto& b) { return number(a, "Distance") < number(b, "Distance"); });
    nlohmann::json items = slice(nlohmann::json(found), request, "Page", "PageSize", kMallPageSize);
    return jsonReply({{"Code", 0}, {"Message", ""}, {"Data", {{"Data", std::move(items)}}}});
}

// A subject page by SubId: its cover and introduction on every page, and its
// goods (from the mall's goods, by id) paged by Page and PageSize. An unknown
// subject has neither.
Reply subjectDetail(const RecordedRequest& request, const std::filesystem::path& folder, const std::string& baseUrl)
{
    using platform::json::member;
    const nlohmann::json subjects = readJson(folder / "mall" / "subjects.json", baseUrl);
    const nlohmann::json& subject = member(subjects, request.queryValue("SubId").value_or(""));
    const nlohmann::json goods = readJson(folder / "mall" / "goods.json", baseUrl);
    nlohmann::json products = nlohmann::json::array();
    for (const auto& id : member(subject, "ProductIds").is_array() ? member(subject, "ProductIds") : nlohmann::json::array())
        for (const auto& entry : goods.is_array() ? goods : nlohmann::json::array())
            if (member(entry, "ProductId") == id)
                products.push_back(entry);
    nlohmann::json data = {{"SubjectProducts", slice(products, request, "Page", "PageSize", kMallPageSize)}};
    if (member(subject, "Subject").is_object())
        data["Subject"] = member(subject, "Subject");
    return jsonReply({{"Code", 0}, {"Message", ""}, {"Data", std::move(data)}});
}

Reply login(const RecordedRequest& request, SampleAccounts& accounts, const std::string& baseUrl)
{
    auto uid = request.formValue("Uid");
    auto pwd = request.formValue("Pwd");
    if (uid && pwd) {
        if (auto user = accounts.signIn(*uid, *pwd, baseUrl)) {
            return jsonReply({{"Code", 0},
                              {"Message", "登录成功"},
                              {"Token", platform::json::member(*user, "Token")},
                              {"Data", accounts.recordCounts().fill(platform::json::member(*user, "Data"), *uid)}});
        }
    }
    return jsonReply({{"Code", 10001}, {"Message", "用户名或密码错误"}, {"Data", nullptr}});
}

Reply refusal(int code, const std::string& message)
{
    return jsonReply({{"Code", code}, {"Message", message}, {"Data", nullptr}});
}

Reply success(const std::string& message)
{
    return jsonReply({{"Code", 0}, {"Message", message}, {"Data", nullptr}});
}

// A mainland mobile number: eleven digits beginning with 1.
bool isMobileNumber(const std::string& phone)
{
    return phone.size() == 11 && phone[0] == '1'
           && std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the sample newspaper group asks registrations for an SMS code.
bool registrationNeedsCode(const std::filesystem::path& folder)
{
    nlohmann::json group = readJson(folder / "replies" / "newspaper-group.json", "");
    const auto& data = platform::json::member(group, "Data");
    return !platform::json::hasMember(data, "IsSendRegistSMS")
           || platform::json::boolValue(platform::json::member(data, "IsSendRegistSMS"));
}

// Too many phones wait for a code: a new one gets none until codes are used or age.
Reply codesBusy()
{
    return refusal(10007, "验证码发送过于频繁，请稍后再试");
}

Reply registrationCode(const RecordedRequest& request, SampleAccounts& accounts)
{
    const std::string phone = request.queryValue("Phone").value_or("");
    if (!isMobileNumber(phone))
        return refusal(10002, "手机号码格式不正确");
    if (accounts.exists(phone))
        return refusal(10003, "该手机号已注册");
    if (!accounts.sendCode(phone))
        return codesBusy();
    return success("验证码已发送");
}

Reply registration(const RecordedRequest& request, SampleAccounts& accounts, const std::filesystem::path& folder,
                   const std::string& baseUrl)
{
    const std::string phone = request.formValue("Phone").value_or("");
    const std::string code = request.formValue("Code").value_or("");
    const std::string password = request.formValue("Password").value_or("");
    if (!isMobileNumber(phone))
        return refusal(10002, "手机号码格式不正确");
    if (accounts.exists(phone))
        return refusal(10003, "该手机号已注册");
    if ((registrationNeedsCode(folder) || !code.empty()) && !accounts.codeMatches(phone, code))
        return refusal(10004, "验证码错误");
    if (!plain::written(password))
        return refusal(10006, "密码不能为空");
    // The phone was new a moment ago; another registration of it may have come first since.
    switch (accounts.add(phone, password, baseUrl)) {
    case SampleAccounts::Registration::Added:
        return success("注册成功");
    case SampleAccounts::Registration::Taken:
        return refusal(10003, "该手机号已注册");
    case SampleAccounts::Registration::Full:
        return refusal(10008, "注册人数已满，暂不能注册");
    }
    return refusal(10008, "注册人数已满，暂不能注册");
}

Reply recoveryCode(const RecordedRequest& request, SampleAccounts& accounts)
{
    const std::string phone = request.queryValue("Phone").value_or("");
    if (!accounts.exists(phone))
        return refusal(10005, "该手机号未注册");
    if (!accounts.sendCode(phone))
        return codesBusy();
    return success("验证码已发送");
}

Reply passwordChange(const RecordedRequest& request, SampleAccounts& accounts)
{
    const std::string phone = request.queryValue("Phone").value_or("");
    const std::string password = request.formValue("NewPwd").value_or("");
    if (!accounts.exists(phone))
        return refusal(10005, "该手机号未注册");
    if (!accounts.codeMatches(phone, request.formValue("CheckCode").value_or("")))
        return refusal(10004, "验证码错误");
    if (!plain::written(password))
        return refusal(10006, "密码不能为空");
    accounts.setPassword(phone, password);
    return success("密码修改成功");
}

// The nearest sample place within this many degrees answers a coordinate.
constexpr double kGeocodeReach = 0.5;

// The web geocoding service: the sample place nearest to the coordinate "q"
// ("LAT,LON"), as one placemark; a coordinate near none gets no placemark.
Reply geocode(const RecordedRequest& request, const std::filesystem::path& folder)
{
    const std::string q = request.queryValue("q").value_or("");
    auto comma = q.find(',');
    char* end = nullptr;
    double latitude = std::strtod(q.c_str(), &end);
    bool parsed = comma != std::string::npos && end == q.c_str() + comma;
    double longitude = parsed ? std::strtod(q.c_str() + comma + 1, &end) : 0;
    parsed = parsed && *end == '\0';

    const nlohmann::json* nearest = nullptr;
    double best = kGeocodeReach * kGeocodeReach;
    nlohmann::json places = parsed ? readJson(folder / "geocode" / "places.json", "") : nullptr;
    if (!places.is_array())
        places = nlohmann::json::array();
    for (const auto& place : places) {
        double dLat = platform::json::doubleValue(platform::json::member(place, "Latitude")) - latitude;
        double dLon = platform::json::doubleValue(platform::json::member(place, "Longitude")) - longitude;
        if (dLat * dLat + dLon * dLon <= best) {
            best = dLat * dLat + dLon * dLon;
            nearest = &place;
        }
    }
    if (!nearest)
        return jsonReply({{"name", q}, {"Status", {{"code", 602}, {"request", "geocode"}}}});
    auto text = [nearest](const char* key) { return platform::json::textValue(platform::json::member(*nearest, key)); };
    nlohmann::json area = {{"AdministrativeAreaName", text("Province")}, {"Locality", {{"LocalityName", text("City")}}}};
    nlohmann::json placemark = {
        {"address", text("Country") + text("Province") + text("City")},
        {"AddressDetails", {{"Country", {{"CountryName", text("Country")}, {"AdministrativeArea", area}}}}}};
    return jsonReply({{"name", q}, {"Status", {{"code", 200}, {"request", "geocode"}}}, {"Placemark", nlohmann::json::array({placemark})}});
}

} // namespace

SampleRoutes::Installed SampleRoutes::install(DevServer& server, const std::filesystem::path& folder)
{
    server.handle("GET", "/webapi/Article/Classify", [&server, folder](const RecordedRequest& request) {
        // A service's tabs are the columns of its type under the service's id
        // ("Pidx"); the news channels ask with "pidx=-1", which names no file.
        auto type = idFrom(request, "TypeId");
        auto parent = idFrom(request, "Pidx");
        std::string name = type ? "type-" + *type + (parent ? "-" + *parent : "") + ".json" : "";
        nlohmann::json columns = type ? readJson(folder / "columns" / name, server.baseUrl()) : nullptr;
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
    server.handle("GET", "/webapi/GovWindowLinkApi/GetGovList", [&server, folder](const RecordedRequest& request) {
        return jsonReply(page(readJson(folder / "lists" / "gov-window.json", server.baseUrl()), request));
    });
    // The directory's path ends with "/" before its query, as the app asks for it.
    server.handle("GET", "/api/ClassifiedAds/QueryPage/", [&server, folder](const RecordedRequest& request) {
        auto category = idFrom(request, "ClassifyId");
        nlohmann::json entries =
            category ? readJson(folder / "directory" / ("classify-" + *category + ".json"), server.baseUrl()) : nullptr;
        return jsonReply({{"Code", 0},
                          {"Message", ""},
                          {"Data", {{"Data", slice(entries, request, "Page", "PageSize", kDefaultPageSize)}}}});
    });
    auto accounts = std::make_shared<SampleAccounts>(folder);
    auto door = std::make_shared<Door>(server, accounts);
    server.setGate([](const RecordedRequest& request) { return Door::check(request); });
    SampleUserCentre::install(server, folder, door);
    server.handle("POST", "/api/Auth/CheckUserPWD", [&server, accounts](const RecordedRequest& request) {
        return login(request, *accounts, server.baseUrl());
    });
    server.handle("GET", "/api/User/GetRegisterPhoneCode",
                  [accounts](const RecordedRequest& request) { return registrationCode(request, *accounts); });
    server.handle("POST", "/api/User/Register", [&server, accounts, folder](const RecordedRequest& request) {
        return registration(request, *accounts, folder, server.baseUrl());
    });
    server.handle("GET", "/api/User/ForgetPassword",
                  [accounts](const RecordedRequest& request) { return recoveryCode(request, *accounts); });
    server.handle("POST", "/api/User/ChangePassword",
                  [accounts](const RecordedRequest& request) { return passwordChange(request, *accounts); });
    server.handle("GET", "/api/Merchant/Index",
                  [&server, folder](const RecordedRequest&) { return mallIndex(folder, server.baseUrl()); });
    server.handle("GET", "/api/Merchant/GetHotRecommend", [&server, folder](const RecordedRequest& request) {
        return hotRecommends(request, folder, server.baseUrl());
    });
    server.handle("GET", "/api/User/GetUserinfoByToken", [door](const RecordedRequest& request) {
        // A session token the server handed out is good; any other has ended.
        if (auto user = door->reader(request))
            return jsonReply({{"Code", 0},
                              {"Message", ""},
                              {"Token", Door::token(request)},
                              {"Data", door->accounts().recordCounts().fill(user->profile, user->key)}});
        return refusal(40001, "登录已失效，请重新登录");
    });
    server.handle("GET", "/api/Merchant/GrabProducts",
                  [&server, folder, start = secondsSinceEpoch()](const RecordedRequest& request) {
                      return flashSale(request, folder, server.baseUrl(), start);
                  });
    auto orders = SampleOrders::install(server, folder, door);
    SampleCoins::install(server, folder, door, orders.addresses);
    auto favourites = SampleFavourites::install(server, folder, door);
    auto ownComment = SampleComments::install(server, folder, door, favourites.holdsArticle);
    SampleMallRoutes::install(server, folder, door, orders.reviewed, std::move(ownComment));
    SampleArticles::install(server, folder);
    SampleSettings::install(server, door);
    SampleDiscover::install(server, folder);
    SampleActivities::install(server, folder, door, favourites.removal, favourites.addition);
    server.handle("GET", "/api/Merchant/SercherHistorys",
                  [&server, folder](const RecordedRequest&) { return hotWords(folder, server.baseUrl()); });
    server.handle("GET", "/api/Merchant/QueryProductsSeach", [&server, folder](const RecordedRequest& request) {
        return mallSearch(request, readJson(folder / "mall" / "goods.json", server.baseUrl()), "Title", "SaledCount", false);
    });
    server.handle("GET", "/api/Merchant/QueryMerchantsNew", [&server, folder](const RecordedRequest& request) {
        return mallSearch(request, readJson(folder / "mall" / "shop-search.json", server.baseUrl()), "Name", "Grade", true);
    });
    server.handle("GET", "/api/Merchant/GetSujectsDatail", [&server, folder](const RecordedRequest& request) {
        return subjectDetail(request, folder, server.baseUrl());
    });
    server.handle("GET", "/geocode/maps/geo",
                  [folder](const RecordedRequest& request) { return geocode(request, folder); });
    return {orders.use};
}

} // namespace devserver
