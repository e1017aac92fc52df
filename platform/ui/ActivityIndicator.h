#pragma once

#include "platform/ui/View.h"

namespace platform {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// A spinner. Hidden while stopped unless told otherwise.
class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    std::string className() const override { return "ActivityIndicator"; }

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style) { style_ = style; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    std::vector<std::string> dumpState() const override;
    // Twelve spokes around the middle, fading behind the leading one.
    void draw(ImageContext& context, const Rect& rect) override;
    // The spinner of `side` points drawn around `center`, for views that show one without a view of this class.
    static void drawSpinner(ImageContext& context, Point center, double side, const Color& color);

private:
    ActivityIndicatorStyle style_;
    Color color_ = Color::white();
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

} // namespace platform
