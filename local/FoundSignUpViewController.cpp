#include "local/FoundSignUpViewController.h"

#include "core/LoginViewController.h"
#include "platform/ui/NavigationController.h"

void FoundSignUpViewController::setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                                            const std::string& title, const std::string& description)
{
    foundActiveVO_ = FoundActiveVO::make(url, id, imageUrl, title, description);
}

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
