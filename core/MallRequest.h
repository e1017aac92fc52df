#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ListState.h"

namespace platform {
class FormRequest;
}

// How the mall, order, address and coin screens talk to the account server:
// plain GET requests of the HTTP client, with the client's own defaults, to
// addresses under the setting CmsApiBaseUrl, and replies read as JSON.
class MallRequest {
public:
    using QueryValues = std::vector<std::pair<std::string, std::string>>;

    // The page size of the mall's paged lists.
    static constexpr int kPageSize = 20;
    // The paging of the mall's lists: a pull-down asks for page 1, each pull-up
    // for the page after the last one that held entries (an empty later page
    // is asked for again), and the pull indicators end `refreshEndDelay`
    // seconds after the pull (0: at once), whether or not the reply has come.
    static ListState::Rules listRules(double refreshEndDelay);

    // The address of `path` (such as "Merchant/Index") under CmsApiBaseUrl with
    // the query in the order given. Every value is escaped as one query value,
    // ids the server gave as much as text a user typed, so no value can add or
    // change a parameter.
    static std::string urlWithPath(std::string_view path, const QueryValues& query);

    // An unstarted GET request for the address; the caller sets the callbacks
    // and starts it.
    static std::shared_ptr<platform::FormRequest> requestWithUrlStr(const std::string& url);

    // The reply body read as JSON; null when it is not JSON.
    static nlohmann::json replyObject(const platform::FormRequest& request);

    // The alert of a request that failed (no connection, time-out): "提示",
    // "请求超时, 请检查网络连接", "取消" and "确认", either of which only closes it.
    static void showFailureAlert();
};
