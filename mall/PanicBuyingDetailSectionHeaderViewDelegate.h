#pragma once

namespace platform {
class Button;
}

// The flash sale's answer to its two tab buttons.
class PanicBuyingDetailSectionHeaderViewDelegate {
public:
    virtual ~PanicBuyingDetailSectionHeaderViewDelegate() = default;
    virtual void handleWillStartAction(platform::Button& button) = 0;
    virtual void handleDidStartAction(platform::Button& button) = 0;
};
