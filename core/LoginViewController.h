#pragma once

#include <string>

#include "core/BaseViewController.h"

// The login screen: the root of the window in login-first mode without a
// session, and pushed wherever an action needs a session.
class LoginViewController : public BaseViewController {
public:
    std::string className() const override { return "LoginViewController"; }

    // Where the screen was opened from ("againLogin", "votelogin", "RootView"), or empty.
    std::string pushTag;
};
