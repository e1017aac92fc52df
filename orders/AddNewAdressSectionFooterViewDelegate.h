/*
 * Implemented by whoever sets itself as the footer's delegate to hear its button's taps.
 */
#pragma once

namespace platform {
class Button;
}

class AddNewAdressSectionFooterViewDelegate {
public:
    virtual ~AddNewAdressSectionFooterViewDelegate() = default;

    // The footer's button was pressed.
    virtual void handleSaveAction(platform::Button& optionButton) = 0;
};
