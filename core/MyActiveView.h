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
// given between 10-point margins with 1-point separators, each over its own
// underline; the selected title and its underline wear the theme colour. The
// first title is selected at start. The buttons take their widths from the
// screen, not from the frame, as every screen places the header across it.
class MyActiveView : public platform::View {
public:
    static constexpr double kButtonHeight = 45;

    MyActiveView(const platform::Rect& frame, const std::vector<std::string>& titles);
    std::string className() const override { return "MyActiveView"; }

    // The width of each of `count` title buttons across a screen `screenWidth` wide.
    static double buttonWidth(double screenWidth, std::size_t count);

    // Told of every tap before the tapped title becomes the selected one. Held
    // without owning it: the delegate is the screen that owns this view.
    void setDelegate(std::weak_ptr<MyActiveDelegate> delegate) { delegate_ = std::move(delegate); }
    int selectedIndex() const { return selected_; }
    const std::vector<std::shared_ptr<platform::Button>>& titleButtons() const { return titleBtnArr_; }
    const std::vector<std::shared_ptr<platform::View>>& underlines() const { return underlineArr_; }

    // A title button's action: tells the delegate, then selects the title.
    void buttonDonwRecover(const platform::Button& button);

private:
    void select(int index);

    std::vector<std::shared_ptr<platform::Button>> titleBtnArr_;
    std::vector<std::shared_ptr<platform::View>> underlineArr_;
    std::weak_ptr<MyActiveDelegate> delegate_;
    int selected_ = 0;
};
