#pragma once

// The owner of the settings rows: told when the picture-saver switch or the
// log-out button is pressed.
class SetUserInfoDelegate {
public:
    virtual ~SetUserInfoDelegate() = default;
    virtual void loadImgAction() = 0;
    virtual void logOutAction() = 0;
};
