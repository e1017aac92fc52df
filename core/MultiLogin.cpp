#include "core/MultiLogin.h"

#include "core/ReloginPrompt.h"
#include "platform/ui/ViewController.h"

std::shared_ptr<MultiLogin> MultiLogin::standardMultiLoginHelper()
{
    static const std::shared_ptr<MultiLogin> shared = std::make_shared<MultiLogin>();
    return shared;
}

void MultiLogin::judgeIsMultiLoginWithCode(const std::string& code, const std::string&)
{
    if (!code.empty() && code.front() == '4')
        ReloginPrompt::show(ReloginPrompt::kOtherDeviceMessage, standardMultiLoginHelper());
}

void MultiLogin::alertViewClickedButtonAtIndex(platform::AlertView&, int buttonIndex)
{
    if (ReloginPrompt::answer(buttonIndex, currentVC.lock()))
        isFromCommitOrder = false;
}
