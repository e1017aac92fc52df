#pragma once

// What the sign-in row of the coin centre asks of its owner.
class MyCenterDelegate {
public:
    virtual ~MyCenterDelegate() = default;

    // The sign-in button.
    virtual void mySignInAction() = 0;
    // Today's coins.
    virtual void mytaskAction() = 0;
    // The total coins.
    virtual void myAllIntegralAction() = 0;
};
