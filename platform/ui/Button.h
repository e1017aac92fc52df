#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/EdgeInsets.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"

namespace platform {

class Image;
class ImageView;
class Label;

enum class ButtonType { Custom, System };

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };

// A tappable control with a title, title colour, image and background image per
// state. A state without its own value shows the normal state's (selected and
// highlighted together fall back to selected first).
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    explicit Button(const Rect& frame, ButtonType type = ButtonType::Custom);
    std::string className() const override { return "Button"; }

    ButtonType buttonType() const { return type_; }

    void setTitle(const std::string& title, unsigned state = ControlState::Normal);
    std::optional<std::string> title(unsigned state) const;
    std::string currentTitle() const;
    void setTitleColor(const Color& color, unsigned state = ControlState::Normal);
    Color titleColor(unsigned state) const;
    Color currentTitleColor() const;
    void setImage(std::shared_ptr<Image> image, unsigned state = ControlState::Normal);
    std::shared_ptr<Image> image(unsigned state) const;
    std::shared_ptr<Image> currentImage() const;
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlState::Normal);
    std::shared_ptr<Image> backgroundImage(unsigned state) const;
    std::shared_ptr<Image> currentBackgroundImage() const;

    // The parts the button draws its title and image with; their text and image
    // follow the current state. Use them for font and line settings.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    void setShowsTouchWhenHighlighted(bool shows) { showsTouchWhenHighlighted_ = shows; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    // Image then title side by side, centred as a pair (or as aligned), each moved, not shrunk, by its insets;
    // an image larger than the content rectangle is scaled down into it, its proportions kept.
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    // The current background image, stretched over the bounds; the title and
    // image are drawn by their own views.
    void draw(ImageContext& context, const Rect& rect) override;

    std::string dumpText() const override { return currentTitle(); }
    // Adds the bundle name of the current image, when it has one.
    std::vector<std::string> dumpState() const override;
    bool dumpsSubview(const View& subview) const override;

private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state);
    void refreshParts();
    Size imageSize() const;

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    bool adjustsImageWhenHighlighted_ = true;
    bool showsTouchWhenHighlighted_ = false;
};

} // namespace platform
