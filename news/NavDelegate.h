#pragma once

// The screen that owns a NavigationView: it shares, goes back and opens the
// login screen when the bar asks.
class NavDelegate {
public:
    virtual ~NavDelegate() = default;
    virtual void shareAction() {}
    virtual void backAction() {}
    // Like or favourite was tapped without a session.
    virtual void loginAction() {}
};
