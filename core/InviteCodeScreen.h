#pragma once

#include <string>

// The invitation-code screen of the user centre as the core opens it after a
// registration, by class name through ScreenFactory, without linking to the
// library that holds it.
class InviteCodeScreen {
public:
    virtual ~InviteCodeScreen() = default;

    // Where the screen was opened from: "注 册" after a registration.
    virtual void setStrTag(std::string tag) = 0;
};
