/*
 * Builds and runs the comment POST shared by the comment screens, and reads its answer. start
 * shows the screen's progress indicator, registers the request with ScreenRequests and starts it;
 * readAnswer hides the indicator and parses the UserActionReply.
 */
#include "news/CommentPostForm.h"

#include "core/CommonInstance.h"
#include "core/MessageTool.h"
#include "news/ScreenRequests.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormRequest.h"

std::shared_ptr<platform::FormRequest> CommentPostForm::makeRequest(const std::string& articleId,
                                                                    const std::string& typeValue,
                                                                    const std::string& detail)
{
    // The user record is read when the form is built, so the post carries whichever session is
    // current at that moment.
    const auto& user = CommonInstance::instance().userBean;
    auto request = platform::FormRequest::create(platform::Settings::value("CmsWebApiBaseUrl") + "Article/Comment");
    request->setRequestMethod("POST");
    // idx, Title, FlowIdx and FloorIdx are sent as the fixed values shown; only the text, user,
    // group, target, token and type vary.
    request->addPostValue("idx", "0");
    request->addPostValue("Title", "");
    request->addPostValue("Detail", detail);
    request->addPostValue("U_Id", std::to_string(user.userId));
    request->addPostValue("Nid", platform::Settings::value("NewspaperGroupIdx"));
    request->addPostValue("ArticleId", articleId);
    request->addPostValue("Token", user.loginToken);
    request->addPostValue("FlowIdx", "0");
    request->addPostValue("FloorIdx", "0");
    request->addPostValue("TypeValue", typeValue);
    return request;
}

const char* CommentPostForm::failureText(const platform::FormRequest& request)
{
    return request.error().code == platform::RequestError::kUnableToBuild ? "系统错误" : "操作失败!";
}

void CommentPostForm::start(ScreenRequests& requests, const std::string& articleId, const std::string& typeValue,
                            const std::string& detail, std::function<void(platform::FormRequest&)> finished,
                            std::function<void(platform::FormRequest&)> failed)
{
    requests.showProgress();
    auto request = makeRequest(articleId, typeValue, detail);
    // The handlers are set before the start, so no answer arrives without them. Adding the request
    // to requests lets it end with the screen.
    request->onFinished = std::move(finished);
    request->onFailed = std::move(failed);
    requests.add(request);
    request->startAsynchronous();
}

std::optional<UserActionReply> CommentPostForm::readAnswer(ScreenRequests& requests, const platform::FormRequest& request)
{
    // The indicator is hidden before parsing, so every answer, readable or not, clears it.
    requests.hideProgress();
    auto reply = UserActionReply::of(request);
    if (!reply)
        MessageTool::showMessage("操作失败!", true);
    return reply;
}

bool CommentPostForm::likeTaken(const UserActionReply& reply)
{
    // Both checks are needed: a reply with a result whose message lacks "成功" is not counted as a
    // taken like.
    return reply.hasResult && reply.message.find("成功") != std::string::npos;
}
