/*
 * Rebuilds one TabBarButton per item, lays the buttons out in equal-width columns, paints the bar
 * background, and reports taps and visibility changes through callbacks.
 */
#include "platform/ui/TabBar.h"

#include "platform/graphics/ImageContext.h"
#include "platform/ui/TabBarButton.h"

namespace platform {

void TabBar::setItems(const std::vector<TabBarItem>& items, int selected)
{
    // Old buttons come off the bar before the new set is built.
    for (auto& b : buttons_)
        b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto button = std::make_shared<TabBarButton>(items[i]);
        // A selected index outside the items leaves no button selected.
        button->setSelected(static_cast<int>(i) == selected);
        int index = static_cast<int>(i);
        // The action captures the bar weakly, because the bar keeps the button in buttons_ and a
        // strong capture would make a cycle.
        std::weak_ptr<View> weak = weak_from_this();
        button->addAction(ControlEvent::TouchUpInside, [weak, index](Control&) {
            // The static cast holds because the weak pointer came from this TabBar.
            auto bar = std::static_pointer_cast<TabBar>(weak.lock());
            if (bar && bar->onSelect)
                bar->onSelect(index);
        });
        addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
}

void TabBar::layoutSubviews()
{
    if (buttons_.empty())
        return;
    // For example, 320 points wide with 4 tabs gives 80 per tab.
    double width = bounds().width / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({width * static_cast<double>(i), 0, width, bounds().height});
}

void TabBar::draw(ImageContext& context, const Rect&)
{
    context.fill(bounds(), barTintColor_);
    context.fill({bounds().x, bounds().y, bounds().width, 0.5}, Color::white(0, 0.3));
}

void TabBar::setHidden(bool hidden)
{
    // Compared before the base call changes isHidden, so onHiddenChanged fires only on a real
    // change.
    const bool changed = hidden != isHidden();
    View::setHidden(hidden);
    if (changed && onHiddenChanged)
        onHiddenChanged();
}

} // namespace platform
