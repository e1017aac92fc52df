/*
 * Reduces a reply to "4", "1", "0" or "-2", and runs the shared other-device check first on every
 * readable code.
 */
#include "core/MallReplyCheck.h"

#include "core/MultiLogin.h"
#include "core/ReplyCode.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"

std::string MallReplyCheck::responseDataIsNormalWithInfo(const nlohmann::json& reply,
                                                         const std::shared_ptr<platform::ViewController>& screen,
                                                         RefusalAlert refusalAlert)
{
    // The digits decide as the server wrote them: a text code keeps its leading
    // zeros. Success is still only a code that reads 0 ("007" is no success).
    const std::optional<long long> value = ReplyCode::of(reply);
    // Only a code that ReplyCode can read reaches the MultiLogin check and the switch.
    if (!value)
        return "-2";
    const std::string code = platform::json::textValue(platform::json::member(reply, "Code"));

    auto multiLogin = MultiLogin::standardMultiLoginHelper();
    // The helper is shared, so currentVC and isFromCommitOrder are set before each check to aim
    // its prompt at this screen.
    multiLogin->currentVC = screen;
    multiLogin->isFromCommitOrder = true;
    multiLogin->judgeIsMultiLoginWithCode(code);

    switch (code.front()) {
    case '4':
        return "4";
    case '1':
        if (refusalAlert == RefusalAlert::Shown) {
            auto alert = std::make_shared<platform::AlertView>(
                "提示", platform::json::textValue(platform::json::member(reply, "Message")),
                std::weak_ptr<platform::AlertViewDelegate>{}, "确认");
            alert->show();
        }
        return "1";
    case '0':
        // A code of 0 gives "0"; "007" starts with 0 but reads 7, so it gives "-2".
        return *value == 0 ? "0" : "-2";
    default:
        return "-2";
    }
}
