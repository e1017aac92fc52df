/*
 * Makes the app's HTTP requests with shared settings and turns reply texts into beans. Parsing
 * runs in two steps. First, errorTestTsou parses the text into a JSON value held as std::any in
 * ParseResultBean::resultData. Then each parser reads that value back with any_cast, or falls back
 * to a null JSON value when the text did not parse, and replaces resultData with its own bean. A
 * reply that does not parse still yields a bean. Reachability is probed against hosts named in the
 * settings.
 */
#include "core/ConnectionManager.h"

#include <vector>

#include "core/ClassifiyBean.h"
#include "core/CommonInstance.h"
#include "core/NewsPaperInfoBean.h"
#include "core/RQAppDelegate.h"
#include "core/ReplyCode.h"
#include "core/UserBean.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"

using platform::json::intValue;
using platform::json::member;
using platform::json::textValue;

namespace {

// The request factory's settings on a URL that is already escaped.
std::shared_ptr<platform::FormRequest> formDataRequest(std::string escapedUrl)
{
    auto request = platform::FormRequest::create(std::move(escapedUrl));
    // Each request opens its own connection rather than reusing one.
    request->setShouldAttemptPersistentConnection(false);
    request->setResponseEncoding("UTF-8");
    request->setTimeOutSeconds(10.0);
    // An attempt ends after 10 s even while its reply trickles in, so a request
    // that blocks the main thread holds it 40 s at the most.
    request->setAttemptDeadlineSeconds(10.0);
    request->setNumberOfTimesToRetryOnTimeout(3);
    return request;
}

} // namespace

std::shared_ptr<platform::FormRequest> ConnectionManager::getFormDataRequest(std::string_view url)
{
    // Callers pass the raw URL; it is escaped here before the shared settings are applied.
    return formDataRequest(platform::text::escapeUrl(url));
}

std::shared_ptr<platform::FormRequest> ConnectionManager::getFormDataRequest(std::string_view url,
                                                                             const QueryValues& query)
{
    std::string escaped = platform::text::escapeUrl(url);
    // An empty query adds no '?', so the URL is the same as the one-argument form gives.
    if (!query.empty())
        escaped += "?" + platform::text::queryString(query);
    return formDataRequest(std::move(escaped));
}

std::shared_ptr<platform::FormRequest> ConnectionManager::getFormDataRequestOfEscapedUrl(std::string_view url)
{
    // Uses escapeDisallowed instead of escapeUrl, for callers that pass a URL they have already
    // escaped.
    return formDataRequest(platform::text::escapeDisallowed(url));
}

std::shared_ptr<platform::FormRequest> ConnectionManager::getTSouFormDataRequest(std::string_view url)
{
    // Sent exactly as given, without escaping, with a 5 s timeout and none of the encoding,
    // deadline or retry settings of the other factories.
    auto request = platform::FormRequest::create(std::string(url));
    request->setShouldAttemptPersistentConnection(false);
    request->setTimeOutSeconds(5.0);
    return request;
}

std::shared_ptr<RQAppDelegate> ConnectionManager::getAppDelegate()
{
    // Null when the application's delegate is not an RQAppDelegate.
    return std::dynamic_pointer_cast<RQAppDelegate>(platform::Application::shared().delegate());
}

int ConnectionManager::checkNetwork()
{
    // The probe host is read from the settings on each call; the raw Reachability status is
    // returned, and CheckNetWork compares it with kNotReachable.
    return platform::Reachability::statusForHost(platform::Settings::value("ReachabilityProbeHost"));
}

std::optional<std::string> ConnectionManager::GetCurrntNet()
{
    // Probes a second host. Any status other than Wi-Fi or mobile, including not reachable, gives
    // no value, and any mobile link is reported as "3g".
    switch (platform::Reachability::statusForHost(platform::Settings::value("SecondReachabilityProbeHost"))) {
    case platform::Reachability::kViaWiFi:
        return "wifi";
    case platform::Reachability::kViaMobile:
        return "3g";
    default:
        return std::nullopt;
    }
}

ParseResultBean ConnectionManager::errorTestTsou(std::string_view text)
{
    ParseResultBean result;
    // A text that does not parse leaves resultData empty, so the pointer any_cast in each parser
    // gives null.
    if (auto value = platform::json::parse(text)) {
        result.resultData = std::move(*value);
    }
    return result;
}

ParseResultBean ConnectionManager::parseClassifiyArr(std::string_view text)
{
    ParseResultBean result = errorTestTsou(text);
    // The pointer form of any_cast returns null instead of throwing when resultData holds no JSON.
    const auto* reply = std::any_cast<nlohmann::json>(&result.resultData);
    std::vector<std::shared_ptr<ClassifiyBean>> columns;
    // Anything but an array, an object or a failed parse for example, gives an empty column list
    // rather than an error.
    if (reply && reply->is_array()) {
        for (const nlohmann::json& item : *reply) {
            // An element that is not an object names no channel; showing it as an
            // empty tab would only confuse the reader.
            if (!item.is_object()) {
                continue;
            }
            auto column = std::make_shared<ClassifiyBean>();
            // rowIndex is not read from the reply and keeps its default of 0.
            column->classifyID = intValue(member(item, "Id"));
            column->classifyName = textValue(member(item, "Name"));
            column->sortIndex = intValue(member(item, "SortIndex"));
            column->type = intValue(member(item, "Type"));
            column->classifyUrl = textValue(member(item, "Url"));
            columns.push_back(std::move(column));
        }
    }
    // resultData now holds a vector of ClassifiyBean pointers, not JSON; callers must cast to that
    // type.
    result.resultData = std::move(columns);
    return result;
}

ParseResultBean ConnectionManager::parseNewspaperInfo(std::string_view text)
{
    ParseResultBean result = errorTestTsou(text);
    const auto* reply = std::any_cast<nlohmann::json>(&result.resultData);
    // An unparsed reply is read as a null JSON value, so each field below comes from a member
    // lookup on null.
    static const nlohmann::json nothing;
    const nlohmann::json& site = reply ? *reply : nothing;

    auto info = std::make_shared<NewsPaperInfoBean>();
    info->uid = textValue(member(site, "Uid"));
    info->name = textValue(member(site, "Name"));
    info->code = textValue(member(site, "Code"));
    info->siteUrl = textValue(member(site, "SiteUrl"));
    info->dateTimePost = textValue(member(site, "DatetimePost"));
    info->province = textValue(member(site, "Province"));
    info->city = textValue(member(site, "City"));
    info->county = textValue(member(site, "County"));
    const nlohmann::json& versions = member(site, "VerList");
    // VerList entries that are not objects are skipped, as in parseClassifiyArr; a missing or
    // non-array list leaves verList empty.
    if (versions.is_array()) {
        for (const nlohmann::json& item : versions) {
            if (!item.is_object()) {
                continue;
            }
            auto version = std::make_shared<VerBean>();
            version->ver = textValue(member(item, "Ver"));
            version->typeId = textValue(member(item, "TypeId"));
            version->urlStr = textValue(member(item, "Url"));
            version->info = textValue(member(item, "Info"));
            info->verList.push_back(std::move(version));
        }
    }
    result.resultData = std::move(info);
    return result;
}

ParseResultBean ConnectionManager::parseLoginInfo(std::string_view text)
{
    ParseResultBean result = errorTestTsou(text);
    const auto* reply = std::any_cast<nlohmann::json>(&result.resultData);
    static const nlohmann::json nothing;
    const nlohmann::json& envelope = reply ? *reply : nothing;

    auto user = std::make_shared<UserBean>();
    // Only a readable code of 0 is a login: a missing code, one that is not a
    // code, or a reply that is not an object at all must not report success.
    user->resultStateBean.state = ReplyCode::of(envelope) == 0;
    user->resultStateBean.message = textValue(member(envelope, "Message"));
    user->resultStateBean.token = textValue(member(envelope, "Token"));
    // The token is kept twice: on the state bean, and as the user's login token that the session
    // uses.
    user->loginToken = user->resultStateBean.token;

    const nlohmann::json& data = member(envelope, "Data");
    // Without Data, the user's fields keep their defaults; the state, message and token are still
    // set.
    if (!data.is_null()) {
        user->userId = intValue(member(data, "ID"));
        user->user_name = textValue(member(data, "User_Name"));
        user->sex = platform::json::boolValue(member(data, "Sex"));
        user->user_email = textValue(member(data, "User_Email"));
        user->enrollDate = textValue(member(data, "EnrollDate"));
        user->enrollIp = textValue(member(data, "EnrollIP"));
        user->loginTime = textValue(member(data, "LoginTime"));
        user->use_state = textValue(member(data, "User_State"));
        user->mobilephone = textValue(member(data, "Phone"));
        user->user_addr = textValue(member(data, "User_Addr"));
        user->user_realName = textValue(member(data, "User_RealName"));
        user->newsPaperGroupIdx = intValue(member(data, "NewsPaperGroupIdx"));
    }
    result.resultData = std::move(user);
    return result;
}

ParseResultBean ConnectionManager::TestTsou(std::string_view text)
{
    ParseResultBean result = errorTestTsou(text);
    const auto* reply = std::any_cast<nlohmann::json>(&result.resultData);
    static const nlohmann::json nothing;
    const nlohmann::json& envelope = reply ? *reply : nothing;

    // The code is kept as the raw JSON member, number or text, for ReplyCode to read.
    result.resultCode = member(envelope, "Code");
    result.resultMsg = textValue(member(envelope, "Message"));
    // A Data member that is present is stored even when it is null; only a missing one empties
    // resultData.
    if (platform::json::hasMember(envelope, "Data")) {
        result.resultData = member(envelope, "Data");
    } else {
        // Clearing drops the parsed envelope, so callers can test resultData.has_value() to learn
        // whether Data came back.
        result.resultData.reset();
    }
    return result;
}

ParseResultBean ConnectionManager::errorTest(std::string_view text, std::string_view serviceKey)
{
    ParseResultBean result;
    static const nlohmann::json nothing;
    // Parses on its own rather than through errorTestTsou, because it looks under a caller-given
    // service key.
    const auto reply = platform::json::parse(text);
    const nlohmann::json& root = reply ? *reply : nothing;

    // An "e" member at the root wins and returns before the service is looked at; errorCode keeps
    // its raw JSON value.
    if (platform::json::hasMember(root, "e")) {
        result.isErrorExist = 1;
        result.errorCode = member(root, "e");
        return result;
    }
    // The service's own "e" is checked next: with serviceKey "svc", the reply {"svc":{"e":5}}
    // gives isErrorExist 1 and errorCode 5.
    const nlohmann::json& service = member(root, serviceKey);
    if (platform::json::hasMember(service, "e")) {
        result.isErrorExist = 1;
        result.errorCode = member(service, "e");
        return result;
    }
    // The service value is copied only when its key exists; otherwise resultData stays empty and
    // no error is flagged.
    if (platform::json::hasMember(root, serviceKey)) {
        result.resultData = service;
    }
    return result;
}

int ConnectionManager::rootErrorDealing(const ParseResultBean&, platform::ViewController*)
{
    // Always returns 0 and reads neither argument.
    return 0;
}

void ConnectionManager::requestFailedCommonDealing(const platform::FormRequest& request)
{
    // A connection failure leaves the shared overlay up; any other error removes it.
    if (request.error().code != platform::RequestError::kConnectionFailure) {
        CommonInstance::removeHUDForSuccess();
    }
}
