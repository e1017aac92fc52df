#include "mall/DuzedudaZozaShopsDetailViewController.h"

#include "core/LoginViewController.h"
#include "platform/ui/NavigationController.h"

void DuzedudaZozaShopsDetailViewController::loginAction()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<LoginViewController>(), true);
}

void DuzedudaZozaShopsDetailViewController::backAction()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
