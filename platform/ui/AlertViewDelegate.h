#pragma once

namespace platform {

class AlertView;

// Told of the answer to an alert. Tell alerts apart by their tag. Empty default bodies.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex)
    {
        (void)alert;
        (void)buttonIndex;
    }
    virtual void alertViewWillDismiss(AlertView& alert, int buttonIndex)
    {
        (void)alert;
        (void)buttonIndex;
    }
    virtual void alertViewDidDismiss(AlertView& alert, int buttonIndex)
    {
        (void)alert;
        (void)buttonIndex;
    }
};

} // namespace platform
