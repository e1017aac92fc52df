#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/MyActiveDelegate.h"
#include "platform/ui/View.h"

namespace platform {
class Button;
}

// A tab header: one title button per title, of equal widths in the order
// given, the selected title and its underline in the theme colour. The first
// title is selected at start.
class MyActiveView : public platform::View {
public:
    MyActiveView(const platform::Rect& frame, const std::vector<std::string>& titles);
    std::string className() const override { return "MyActiveView"; }

    // Told of every tap before the tapped title becomes the selected one. Held
    // without owning it: the delegate is the screen that owns this view.
    void setDelegate(std::weak_ptr<MyActiveDelegate> delegate) { delegate_ = std::move(delegate); }

    int selectedIndex() const { return selected_; }
    const std::vector<std::shared_ptr<platform::Button>>& titleButtons() const { return buttons_; }

private:
    void tapped(int index);
    void select(int index);

    std::vector<std::shared_ptr<platform::Button>> buttons_;
    std::shared_ptr<platform::View> underline_;
    std::weak_ptr<MyActiveDelegate> delegate_;
    int selected_ = 0;
};
