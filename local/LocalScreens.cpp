#include "local/LocalScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "local/CityViewController.h"
#include "local/FoundSignUpViewController.h"
#include "local/FoundViewController.h"
#include "local/FoundVoteViewController.h"
#include "local/MyActivitieViewController.h"
#include "local/ServiceClassifyViewController.h"
#include "local/ServicePageViewController.h"

void LocalScreens::registerAll()
{
    ScreenFactory::registerScreen("ServiceClassifyViewController",
                                  [] { return std::make_shared<ServiceClassifyViewController>(); });
    ScreenFactory::registerScreen("FoundViewController", [] { return std::make_shared<FoundViewController>(); });
    // The news lists open the vote page of an activity row through VotePageScreen.
    ScreenFactory::registerScreen("FoundVoteViewController",
                                  [] { return std::make_shared<FoundVoteViewController>(); });
    // The user's comments open the sign-up page of a commented activity through ActivityPageScreen.
    ScreenFactory::registerScreen("FoundSignUpViewController",
                                  [] { return std::make_shared<FoundSignUpViewController>(); });
    // The user centre opens the reader's activities.
    ScreenFactory::registerScreen("MyActivitieViewController",
                                  [] { return std::make_shared<MyActivitieViewController>(); });
    // The news home's "政企之窗" button opens the government and enterprise window.
    ScreenFactory::registerScreen("ServicePageViewController",
                                  [] { return std::make_shared<ServicePageViewController>(); });
    // The user centre opens the city chooser.
    ScreenFactory::registerScreen("CityViewController", [] { return std::make_shared<CityViewController>(); });
}
