#pragma once

namespace platform {

class ActionSheet;

// Told of the answer to an action sheet. Tell sheets apart by their tag. Empty default bodies.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int buttonIndex)
    {
        (void)sheet;
        (void)buttonIndex;
    }
    virtual void actionSheetWillDismiss(ActionSheet& sheet, int buttonIndex)
    {
        (void)sheet;
        (void)buttonIndex;
    }
    virtual void actionSheetDidDismiss(ActionSheet& sheet, int buttonIndex)
    {
        (void)sheet;
        (void)buttonIndex;
    }
};

} // namespace platform
