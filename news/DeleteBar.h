#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {
class Button;
class Label;
} // namespace platform

// The channel editor's header bar. It lies over the channel bar while the
// editor is open (its owner shows and hides it), names the section "我的频道"
// and holds the sort-mode switch.
class DeleteBar : public platform::View {
public:
    // Posted on every switch of sort mode with the sort button as object; every
    // editor tile follows it.
    static constexpr const char* kSortNotification = "sortBtnAction";

    // Made with the channel bar's frame, hidden.
    explicit DeleteBar(const platform::Rect& frame);
    std::string className() const override { return "DeleteBar"; }

    // Switches sort mode: the button's title and selected state, the hint, and
    // the notification to the tiles.
    void sortBtnAction(const std::shared_ptr<platform::Button>& button);

    std::shared_ptr<platform::Label> hitText;
    std::shared_ptr<platform::Button> sortBtn;
};
