#pragma once

#include <functional>
#include <vector>

#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace platform {

class TabBarButton;

// The bar of tabs at the bottom of a tab stack: one button per tab, the selected
// one in the tint colour.
class TabBar : public View {
public:
    static constexpr double kHeight = 49;

    using View::View;
    std::string className() const override { return "TabBar"; }

    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    const Color& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const Color& color) { barTintColor_ = color; }
    const Color& selectedImageTintColor() const { return tintColor(); }

    void setItems(const std::vector<TabBarItem>& items, int selected);
    const std::vector<std::shared_ptr<TabBarButton>>& buttons() const { return buttons_; }
    // Told of a tap on the tab at an index.
    std::function<void(int index)> onSelect;
    // Told when the bar is hidden or shown, so the tab frame can give its
    // content the room the bar leaves or takes.
    std::function<void()> onHiddenChanged;
    void setHidden(bool hidden) override;

    void layoutSubviews() override;
    // The bar tint with a hairline along the top; the tabs draw themselves.
    void draw(ImageContext& context, const Rect& rect) override;

private:
    bool translucent_ = true;
    Color barTintColor_ = Color::white(0.97);
    std::vector<std::shared_ptr<TabBarButton>> buttons_;
};

} // namespace platform
