#include "local/FoundVoteViewController.h"

#include "core/LoginViewController.h"
#include "platform/ui/NavigationController.h"

void FoundVoteViewController::loginAction()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<LoginViewController>(), true);
}

void FoundVoteViewController::backAction()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
