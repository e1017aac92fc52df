#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TabBarItem.h"

namespace platform {

// One tab of a tab bar: its item's image over its title, tinted when selected.
class TabBarButton : public Control {
public:
    explicit TabBarButton(const TabBarItem& item) : item_(item) {}
    std::string className() const override { return "TabBarButton"; }

    const TabBarItem& item() const { return item_; }
    std::string dumpText() const override { return item_.title; }
    std::vector<std::string> dumpState() const override;
    // The item's image over its title, both in the bar's tint when selected and
    // grey otherwise (an image drawn as it is keeps its colours), and the badge
    // at the image's top right.
    void draw(ImageContext& context, const Rect& rect) override;

private:
    TabBarItem item_;
};

} // namespace platform
