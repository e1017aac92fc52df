#include "core/MallReplyCheck.h"

#include <optional>

#include "core/MultiLogin.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"

namespace {

// The reply's code as its decimal digits, when it is a JSON integer or a text
// of digits only.
std::optional<std::string> codeText(const nlohmann::json& code)
{
    if (code.is_number_integer())
        return platform::json::textValue(code);
    if (!code.is_string())
        return std::nullopt;
    const auto& text = code.get_ref<const std::string&>();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return text;
}

} // namespace

std::string MallReplyCheck::responseDataIsNormalWithInfo(const nlohmann::json& reply,
                                                         const std::shared_ptr<platform::ViewController>& screen,
                                                         RefusalAlert refusalAlert)
{
    if (!reply.is_object())
        return "-2";
    const auto code = codeText(platform::json::member(reply, "Code"));
    if (!code)
        return "-2";

    auto multiLogin = MultiLogin::standardMultiLoginHelper();
    multiLogin->currentVC = screen;
    multiLogin->isFromCommitOrder = true;
    multiLogin->judgeIsMultiLoginWithCode(*code);

    switch (code->front()) {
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
        return "0";
    default:
        return "-2";
    }
}
