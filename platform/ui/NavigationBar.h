#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/ui/View.h"

namespace platform {

class Button;
class ImageContext;
class NavigationItem;

// The bar at the top of a navigation stack: the top screen's title (or title
// view), its left and right items, and a back button when the stack has a
// screen below and the top screen neither hides it nor has left items.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr const char* kDefaultBackTitle = "返回";

    using View::View;
    std::string className() const override { return "NavigationBar"; }

    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    const Color& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const Color& color) { barTintColor_ = color; }
    const Font& titleFont() const { return titleFont_; }
    const Color& titleColor() const { return titleColor_; }
    // The title text attributes: font and colour.
    void setTitleTextAttributes(const Font& font, const Color& color);

    // Shows `item`; `backTitle` is the back button's title, or nothing for no back button.
    void showItem(NavigationItem* item, const std::string* backTitle);
    std::function<void()> onBack;

    void layoutSubviews() override;
    std::shared_ptr<Button> backButton() const { return backButton_; }

    // The bar's background in its bar tint (reaching up under the status bar
    // when the bar sits right below it) with a hairline along its foot, then the
    // bar's own drawing, which draws nothing unless the app replaced it.
    void draw(ImageContext& context, const Rect& rect) override;
    // Replaces the bars' own drawing for every bar of the program, as an
    // extension of the class does on the phone; null gives back the platform's
    // own, which draws nothing.
    using Drawing = std::function<void(NavigationBar& bar, ImageContext& context, const Rect& rect)>;
    static void setDrawing(Drawing drawing);

private:
    bool translucent_ = true;
    Color barTintColor_ = Color::white(0.97);
    Font titleFont_ = Font::boldSystem(17);
    Color titleColor_ = Color::black();
    NavigationItem* item_ = nullptr;
    bool hasBack_ = false;
    std::string backTitle_;
    std::shared_ptr<Button> backButton_;
    // Each title view as the bar last placed it, and its own size, which the
    // frame placed may be narrower than: once the items beside it leave room,
    // it grows back to its own width. Kept per view, since the bar shows the
    // title views of every screen of its stack in turn; a view that has gone
    // is forgotten.
    struct PlacedTitle {
        Rect frame;
        Size ownSize;
    };
    std::map<std::weak_ptr<View>, PlacedTitle, std::owner_less<std::weak_ptr<View>>> placedTitles_;
};

} // namespace platform
