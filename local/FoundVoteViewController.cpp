#include "local/FoundVoteViewController.h"

#include "core/LoginViewController.h"
#include "platform/ui/NavigationController.h"

void FoundVoteViewController::setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                                          const std::string& title, const std::string& description)
{
    auto activity = std::make_shared<FoundActiveVO>();
    activity->ActiveUrl = url;
    activity->ActiveID = id;
    activity->ActiveImgUrl = imageUrl;
    activity->ActiveTitle = title;
    activity->ActiveDes = description;
    foundActiveVO_ = std::move(activity);
}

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
