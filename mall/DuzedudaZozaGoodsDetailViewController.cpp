#include "mall/DuzedudaZozaGoodsDetailViewController.h"

#include "core/LoginViewController.h"
#include "platform/ui/NavigationController.h"

void DuzedudaZozaGoodsDetailViewController::loginAction()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<LoginViewController>(), true);
}

void DuzedudaZozaGoodsDetailViewController::backAction()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
