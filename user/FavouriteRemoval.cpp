#include "user/FavouriteRemoval.h"

#include <memory>
#include <utility>

#include "core/MessageTool.h"
#include "core/UserActionForm.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Hud.h"

void FavouriteRemoval::send(const nlohmann::json& contentRef, std::function<void()> restore)
{
    auto overlay = MessageTool::showProcessMessage("努力加载中...");
    auto request = UserActionForm::makeRemovalRequest(platform::Settings::value("CmsWebApiBaseUrl") + "Article/DeleteCollection",
                                               contentRef);
    request->onFinished = [overlay, restore](platform::FormRequest& answered) {
        overlay->hide(true);
        const auto reply = platform::json::parse(answered.responseString());
        // A server error or a page that is not JSON is no answer of the
        // server: the favourite is still there.
        if (answered.responseStatusCode() >= 500 || !reply) {
            if (restore)
                restore();
            MessageTool::showMessage("操作失败!", true);
            return;
        }
        const std::string message = platform::json::textValue(platform::json::member(*reply, "Message"));
        if (!message.empty())
            MessageTool::showMessage(message, true);
    };
    request->onFailed = [overlay, restore](platform::FormRequest& failed) {
        overlay->hide(true);
        if (restore)
            restore();
        MessageTool::showMessage(UserActionForm::failureText(failed), true);
    };
    request->startAsynchronous();
}
