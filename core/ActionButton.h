#pragma once

#include "platform/ui/Button.h"

// A share target of the share sheet: its icon centred above its title. It
// never shows a pressed look.
class ActionButton : public platform::Button {
public:
    explicit ActionButton(const platform::Rect& frame);
    std::string className() const override { return "ActionButton"; }

    void setHighlighted(bool highlighted) override { (void)highlighted; }
    void layoutSubviews() override;
};
