#pragma once

// The discover tab, told of the taps on its two entry buttons.
class foundBtnDelegate {
public:
    virtual ~foundBtnDelegate() = default;
    // The left button: the coin store.
    virtual void foundShopDetailActions() = 0;
    // The right button: the city's activities.
    virtual void foundSameActivityActions() = 0;
};
