#include "local/FoundSignUpViewController.h"

#include "core/LoginViewController.h"
#include "platform/ui/NavigationController.h"

void FoundSignUpViewController::loginAction()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<LoginViewController>(), true);
}

void FoundSignUpViewController::backAction()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
