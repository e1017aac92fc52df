/*
 * Builds GET requests for addresses under the CmsApiBaseUrl setting and reads their bodies as
 * JSON. It also holds the mall's failure alert and its list paging rules.
 */
#include "core/MallRequest.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"

std::string MallRequest::urlWithPath(std::string_view path, const QueryValues& query)
{
    std::string url = platform::Settings::value("CmsApiBaseUrl");
    // The path is appended as is, so the base setting must supply any separating slash.
    url += path;
    // Without query values the address ends at the path, with no "?".
    if (!query.empty())
        url += "?" + platform::text::queryString(query);
    return url;
}

std::shared_ptr<platform::FormRequest> MallRequest::requestWithUrlStr(const std::string& url)
{
    auto request = platform::FormRequest::create(url);
    request->setRequestMethod("GET");
    return request;
}

nlohmann::json MallRequest::replyObject(const platform::FormRequest& request)
{
    // A body that does not parse yields JSON null, which callers see as no reply object.
    return platform::json::parse(request.responseString()).value_or(nullptr);
}

void MallRequest::showFailureAlert()
{
    auto alert = std::make_shared<platform::AlertView>("提示", "请求超时, 请检查网络连接",
                                                       std::weak_ptr<platform::AlertViewDelegate>{}, "取消",
                                                       std::vector<std::string>{"确认"});
    alert->show();
}

ListState::Rules MallRequest::listRules(double refreshEndDelay)
{
    ListState::Rules rules;
    // Only the pull end delay differs from the default rules.
    rules.pullEndsAfter = refreshEndDelay;
    return rules;
}
