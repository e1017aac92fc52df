/*
 * Picks and opens the page for a tapped activity. isSignUp decides the kind from the record's
 * ActivityType text, screenFor builds the matching page around the list's own record, and open
 * pushes it.
 */
#include "local/FoundActiveRoute.h"

#include "local/FoundSignUpViewController.h"
#include "local/FoundVoteViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/NavigationController.h"

bool FoundActiveRoute::isSignUp(const FoundActiveVO& activity)
{
    // The text is read through a JSON value as an integer: "1" gives a sign-up, while "2", "" or
    // any other text gives a vote.
    return platform::json::intValue(nlohmann::json(activity.ActivityType)) == 1;
}

std::shared_ptr<platform::ViewController> FoundActiveRoute::screenFor(const std::shared_ptr<FoundActiveVO>& activity,
                                                                      unsigned previousInterface)
{
    if (isSignUp(*activity)) {
        auto signUp = std::make_shared<FoundSignUpViewController>();
        signUp->setFoundActiveVO(activity);
        return signUp;
    }
    auto vote = std::make_shared<FoundVoteViewController>();
    vote->setFoundActiveVO(activity);
    // Only the vote page is told where it was opened from; the sign-up page never receives the
    // code.
    vote->setPreviousInterface(previousInterface);
    return vote;
}

void FoundActiveRoute::open(platform::ViewController& from, const std::shared_ptr<FoundActiveVO>& activity,
                            unsigned previousInterface)
{
    // A null record or an opener with no navigation stack leaves the screen unchanged.
    if (!activity)
        return;
    if (auto stack = from.navigationController())
        stack->pushViewController(screenFor(activity, previousInterface), true);
}
