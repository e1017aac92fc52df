#pragma once

#include <string>

#include "core/BaseViewController.h"

// The settings screen of the user centre.
class SetMyViewController : public BaseViewController {
public:
    std::string className() const override { return "SetMyViewController"; }

    // Ends the session for good: the session in memory, the stored token, user
    // name, automatic-login switch and password go; "logoutSuccessUpdataUser"
    // is posted; the web shop logs out (and, when it agrees, its user cache
    // returns to the placeholder user); then in login-first mode a login screen
    // becomes the window's root, otherwise this screen pops.
    void logOutAction();
};
