#pragma once

#include <memory>

#include "local/FoundActiveVO.h"

namespace platform {
class ViewController;
}

// Where a tapped activity leads, in every list of activities (the city
// list, the discover tab's slider and hot panel, my activities): a sign-up
// (ActivityType whose integer value is 1) opens its sign-up page; anything
// else, an empty or missing kind included, its vote page, told the opener.
class FoundActiveRoute {
public:
    static bool isSignUp(const FoundActiveVO& activity);
    // The page for the record, which it shares with the list.
    // `previousInterface` is the opener's code (FoundVoteViewController::kFrom...).
    static std::shared_ptr<platform::ViewController> screenFor(const std::shared_ptr<FoundActiveVO>& activity,
                                                               unsigned previousInterface);
    // Pushes that page on the stack of `from`, animated.
    static void open(platform::ViewController& from, const std::shared_ptr<FoundActiveVO>& activity,
                     unsigned previousInterface);
};
