/*
 * Shows the shared session-ended alert and turns its answer into login navigation; the login-first
 * mode is read at the tap, not when the alert was shown.
 */
#include "core/ReloginPrompt.h"

#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "core/RQAppDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

std::shared_ptr<platform::AlertView> ReloginPrompt::show(const std::string& message,
                                                         std::weak_ptr<platform::AlertViewDelegate> delegate, int tag)
{
    auto alert = std::make_shared<platform::AlertView>("提示", message, std::move(delegate), "取消",
                                                       std::vector<std::string>{"确认"});
    // The tag lets a delegate that shows several alerts tell this one apart in its callback.
    alert->setTag(tag);
    alert->show();
    return alert;
}

bool ReloginPrompt::answer(int buttonIndex, const std::shared_ptr<platform::ViewController>& screen)
{
    const bool loginFirst = CommonInstance::instance().loginFirstMode();
    if (buttonIndex == kCancelIndex) {
        if (!loginFirst)
            return false;
        auto app = std::dynamic_pointer_cast<RQAppDelegate>(platform::Application::shared().delegate());
        if (app && app->window)
            app->window->setRootViewController(
                std::make_shared<platform::NavigationController>(std::make_shared<LoginViewController>()));
        // Replacing the window's root is not a push, so this answer is false too.
        return false;
    }
    // Any index other than the two buttons, or no screen to push from, leaves the navigation as it
    // is.
    if (buttonIndex != kConfirmIndex || !screen)
        return false;
    auto stack = screen->navigationController();
    if (!stack)
        return false;
    auto login = std::make_shared<LoginViewController>();
    if (loginFirst)
        login->pushTag = "againLogin";
    stack->pushViewController(login, true);
    return true;
}
