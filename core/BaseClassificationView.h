#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A tile of a picture above a label, used by the goods cells of the mall and
// the coin store.
class BaseClassificationView : public platform::View {
public:
    using platform::View::View;
    std::string className() const override { return "BaseClassificationView"; }

    // Makes the picture view in the first rectangle and the label (system font
    // 15) in the second and adds both; call it once per tile.
    void layoutSubViewsWithImageRect(const platform::Rect& imageRect, const platform::Rect& labelRect);
    // Sets the text colour of the label given.
    void setTextColorWithTextColor(const platform::Color& color, platform::Label& label);

    std::shared_ptr<platform::ImageView> imageView;
    std::shared_ptr<platform::Label> textLabel;
};
