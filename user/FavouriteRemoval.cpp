/*
 * Shows the progress overlay and sends the removal request. Both callbacks capture the overlay and
 * restore by value, so these live until the answer comes.
 */
#include "user/FavouriteRemoval.h"

#include <memory>
#include <utility>

#include "core/MessageTool.h"
#include "core/UserActionForm.h"
#include "core/UserActionReply.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Hud.h"

void FavouriteRemoval::send(const nlohmann::json& contentRef, std::function<void()> restore)
{
    auto overlay = MessageTool::showProcessMessage("努力加载中...");
    auto request = UserActionForm::makeRemovalRequest(platform::Settings::value("CmsWebApiBaseUrl") + "Article/DeleteCollection",
                                               contentRef);
    request->onFinished = [overlay, restore](platform::FormRequest& answered) {
        // The overlay is hidden first on every path.
        overlay->hide(true);
        const auto reply = UserActionReply::of(answered);
        // A server error or a body that is no reply object is no answer of
        // the server: the favourite is still there.
        if (!reply) {
            // restore may be empty, in which case only the toast appears.
            if (restore)
                restore();
            MessageTool::showMessage("操作失败!", true);
            return;
        }
        // An answer with an empty message shows no toast.
        if (!reply->message.empty())
            MessageTool::showMessage(reply->message, true);
    };
    request->onFailed = [overlay, restore](platform::FormRequest& failed) {
        overlay->hide(true);
        if (restore)
            restore();
        // The toast text comes from the failed request.
        MessageTool::showMessage(UserActionForm::failureText(failed), true);
    };
    request->startAsynchronous();
}
