#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ParseResultBean.h"

class RQAppDelegate;

namespace platform {
class FormRequest;
class ViewController;
} // namespace platform

// The request factory of the older screens and the home of the shared reply
// parsers. It keeps no state.
class ConnectionManager {
public:
    // An unstarted request for a URL given as text: the text is percent-escaped
    // as UTF-8 (an escape already in it is escaped again), the reply is read as
    // UTF-8, no persistent connection, 10 s time-out with 3 retries on time-out.
    // The caller sets the method, the fields and the callbacks and starts it.
    static std::shared_ptr<platform::FormRequest> getFormDataRequest(std::string_view url);
    // The same request for a URL text and the parameters of its query, in
    // order: the URL text is escaped as above and each value as one query value,
    // so that text a user typed can never add or change a parameter and reaches
    // the server as typed.
    using QueryValues = std::vector<std::pair<std::string, std::string>>;
    static std::shared_ptr<platform::FormRequest> getFormDataRequest(std::string_view url, const QueryValues& query);
    // The same request for an address whose values were each escaped as they
    // were put in (see UrlValue): only what may appear nowhere in a URL is
    // escaped, so those escapes reach the server once and as they were meant.
    static std::shared_ptr<platform::FormRequest> getFormDataRequestOfEscapedUrl(std::string_view url);
    // The same for a text that is already a valid URL: no escaping, 5 s time-out,
    // the client's default retries and reply encoding.
    static std::shared_ptr<platform::FormRequest> getTSouFormDataRequest(std::string_view url);

    // The application's delegate; none before the app is launched.
    static std::shared_ptr<RQAppDelegate> getAppDelegate();

    // Reachability toward the probe host: 0 none, 1 mobile network, 2 Wi-Fi.
    static int checkNetwork();
    // "wifi" or "3g" toward the second probe host; nothing when unreachable.
    static std::optional<std::string> GetCurrntNet();

    // The whole parsed reply as resultData (a nlohmann::json); nothing when the
    // text is not JSON.
    static ParseResultBean errorTestTsou(std::string_view text);
    // The column or tab list: resultData is always a
    // std::vector<std::shared_ptr<ClassifiyBean>>, empty for a reply that is
    // not a JSON array.
    static ParseResultBean parseClassifiyArr(std::string_view text);
    // The bare newspaper object: resultData is a std::shared_ptr<NewsPaperInfoBean>.
    static ParseResultBean parseNewspaperInfo(std::string_view text);
    // A login reply: resultData is a std::shared_ptr<UserBean>.
    static ParseResultBean parseLoginInfo(std::string_view text);
    // A reply envelope: resultCode "Code", resultMsg "Message", resultData "Data"
    // (a nlohmann::json, when present).
    static ParseResultBean TestTsou(std::string_view text);
    // The error marker "e" at the top level or inside the value under
    // `serviceKey`; without one, resultData is that value (when present).
    static ParseResultBean errorTest(std::string_view text, std::string_view serviceKey);
    // Always 0: no reply stops on it.
    static int rootErrorDealing(const ParseResultBean& result, platform::ViewController* controller);
    // A failed request removes the shared progress overlay, unless it failed to
    // connect at all.
    static void requestFailedCommonDealing(const platform::FormRequest& request);
};
