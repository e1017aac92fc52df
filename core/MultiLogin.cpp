#include "core/MultiLogin.h"

#include "core/ReloginPrompt.h"
#include "core/ReplyCode.h"
#include "platform/ui/ViewController.h"

std::shared_ptr<MultiLogin> MultiLogin::standardMultiLoginHelper()
{
    static const std::shared_ptr<MultiLogin> shared = std::make_shared<MultiLogin>();
    return shared;
}

void MultiLogin::judgeIsMultiLoginWithCode(const std::string& code, const std::string&)
{
    // A code is read before its first character counts: "4abc" or "4.5" asks
    // for no new login, though a check by the first character alone would take
    // them for "signed in elsewhere". Every reply that decides something reads
    // its code one way (ReplyCode), and an unreadable code decides nothing; a
    // server that meant the prompt sends a number.
    if (ReplyCode::readText(code) && code.front() == '4')
        ReloginPrompt::show(ReloginPrompt::kOtherDeviceMessage, standardMultiLoginHelper());
}

std::string MultiLogin::judgeIsNormalOfResponseDataWithCode(const std::string& code, const std::string& message)
{
    // An unreadable code ("4x", "0.5", "") neither goes on nor asks for a login.
    const std::optional<long long> value = ReplyCode::readText(code);
    const char first = value ? code.front() : '\0';
    switch (first) {
    case '4':
        judgeIsMultiLoginWithCode(code);
        return "4";
    case '1':
        ReloginPrompt::show(message, standardMultiLoginHelper());
        return "1";
    case '0':
        // Only a code that reads 0 is a success, leading zeros or not ("007" is none).
        return *value == 0 ? "0" : "-1";
    default:
        return "-1";
    }
}

void MultiLogin::alertViewClickedButtonAtIndex(platform::AlertView&, int buttonIndex)
{
    if (ReloginPrompt::answer(buttonIndex, currentVC.lock()))
        isFromCommitOrder = false;
}
