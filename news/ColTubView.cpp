/*
 * Sends one like or favourite for an item as a blocking form request and handles the reply before
 * returning. userBehaviorActions records the item's TypeIndex, shows the shared progress indicator
 * and wires the request's two handlers through weak calls, so a view that is gone gets no
 * callback. Each handler first hides and drops the shared indicator. The finished handler then
 * shows the server's message, and only for a nonzero result logs the analytics event and tells the
 * delegate.
 */
#include "news/ColTubView.h"

#include "core/ContentRefDic.h"
#include "core/MessageTool.h"
#include "core/UserActionForm.h"
#include "core/UserActionReply.h"
#include "news/ColTubViewDelegate.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Hud.h"

namespace {

constexpr const char* kFailedText = "操作失败!";

// The one indicator of every sender: their requests block, so only one runs at a time.
std::shared_ptr<platform::Hud>& sharedProgress()
{
    // A function-local static, made on the first call and shared by every sender;
    // hideSharedProgress resets it to null.
    static std::shared_ptr<platform::Hud> hud;
    return hud;
}

void hideSharedProgress()
{
    if (auto& hud = sharedProgress()) {
        hud->hide(true);
        hud.reset();
    }
}

} // namespace

void ColTubView::userBehaviorActions(const std::string& url, const nlohmann::json& dicData)
{
    typeIndex = platform::json::textValue(platform::json::member(dicData, ContentRefDic::TypeIndex));
    // Overwrites any indicator still held; this only works because the blocking request below ends
    // before another can start.
    sharedProgress() = MessageTool::showProcessMessage("努力加载中...");
    auto request = UserActionForm::makeRequest(url, dicData);
    // shared_from_this needs the view to be owned by a shared_ptr. The weak pointer keeps the
    // handlers from holding the view alive.
    std::weak_ptr<ColTubView> weak = std::static_pointer_cast<ColTubView>(shared_from_this());
    request->onFinished = platform::weakCall(weak, &ColTubView::requestUserActionFinished);
    request->onFailed = platform::weakCall(weak, &ColTubView::requestUserActionFailed);
    request->startSynchronous();
}

void ColTubView::requestUserActionFinished(platform::FormRequest& request)
{
    hideSharedProgress();
    auto reply = UserActionReply::of(request);
    // A reply that cannot be read shows the generic failure text and nothing else.
    if (!reply) {
        MessageTool::showMessage(kFailedText, true);
        return;
    }
    MessageTool::showMessage(reply->message, true);
    // A result of 0 still shows the server's message, but no event is logged and the delegate is
    // not told.
    if (reply->result == 0)
        return;
    // A favourite counts under the like event too: the statistics know one kind of approval.
    platform::AnalyticsClient::event("ArticleLike", {{"ArticleLike", typeIndex}}, true);
    if (auto delegate = delegate_.lock())
        delegate->CollectionSuccess(typeIndex);
}

void ColTubView::requestUserActionFailed(platform::FormRequest& request)
{
    hideSharedProgress();
    MessageTool::showMessage(UserActionForm::failureText(request), true);
}
