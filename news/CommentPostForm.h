#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/UserActionReply.h"

class ScreenRequests;

namespace platform {
class FormRequest;
}

// The form of every comment and reply of the app: a POST of the comment's text
// to "Article/Comment" on the content server, with the session and the
// commented target (its id and its ContentTypeValue). The server answers with
// a UserActionReply.
class CommentPostForm {
public:
    // The type of a comment on an activity, and of a reply to a comment.
    static constexpr const char* kActivityType = "12";
    static constexpr const char* kReplyType = "11";

    // An unstarted request made on the HTTP client itself (its own time-out and
    // no retries), with the fields in the server's order; `detail` goes as typed.
    static std::shared_ptr<platform::FormRequest> makeRequest(const std::string& articleId,
                                                              const std::string& typeValue,
                                                              const std::string& detail);
    // Starts the post of a comment screen with its progress indicator; the
    // request ends with the screen.
    static void start(ScreenRequests& requests, const std::string& articleId, const std::string& typeValue,
                      const std::string& detail, std::function<void(platform::FormRequest&)> finished,
                      std::function<void(platform::FormRequest&)> failed);
    // The answer to a post or like of a comment screen: its indicator hidden
    // and the reply read; an unreadable reply shows "操作失败!" and gives
    // nothing. The caller shows the reply's message once it has acted on it.
    static std::optional<UserActionReply> readAnswer(ScreenRequests& requests, const platform::FormRequest& request);
    // Whether the server took a like: a "Result" and a message that says so.
    static bool likeTaken(const UserActionReply& reply);
    // The toast of a post or like that did not come back: "系统错误" when the
    // request could not be built, else "操作失败!".
    static const char* failureText(const platform::FormRequest& request);
};
