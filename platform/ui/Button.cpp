#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

Button::Button(ButtonType type) : type_(type)
{
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::system(15));
    imageView_ = std::make_shared<ImageView>();
    addSubview(imageView_);
    addSubview(titleLabel_);
    if (type_ == ButtonType::System) {
        titleColors_[ControlState::Normal] = tintColor();
        titleColors_[ControlState::Disabled] = Color::white(0.5, 0.5);
    }
}

Button::Button(const Rect& frame, ButtonType type) : Button(type) { setFrame(frame); }

template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state)
{
    auto find = [&](unsigned s) -> std::optional<T> {
        auto it = values.find(s);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
    if (auto v = find(state))
        return v;
    if ((state & ControlState::Selected) && (state & ControlState::Highlighted))
        if (auto v = find(ControlState::Selected))
            return v;
    return find(ControlState::Normal);
}

void Button::setTitle(const std::string& title, unsigned state)
{
    titles_[state] = title;
    refreshParts();
}

std::optional<std::string> Button::title(unsigned state) const
{
    auto it = titles_.find(state);
    if (it == titles_.end())
        return std::nullopt;
    return it->second;
}

std::string Button::currentTitle() const { return lookup(titles_, state()).value_or(""); }

void Button::setTitleColor(const Color& color, unsigned state)
{
    titleColors_[state] = color;
    refreshParts();
}

Color Button::titleColor(unsigned state) const
{
    auto it = titleColors_.find(state);
    return it == titleColors_.end() ? lookup(titleColors_, state).value_or(Color::white()) : it->second;
}

Color Button::currentTitleColor() const { return lookup(titleColors_, state()).value_or(Color::white()); }

void Button::setImage(std::shared_ptr<Image> image, unsigned state)
{
    images_[state] = std::move(image);
    refreshParts();
}

std::shared_ptr<Image> Button::image(unsigned state) const
{
    auto it = images_.find(state);
    return it == images_.end() ? nullptr : it->second;
}

std::shared_ptr<Image> Button::currentImage() const { return lookup(images_, state()).value_or(nullptr); }

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state)
{
    backgroundImages_[state] = std::move(image);
}

std::shared_ptr<Image> Button::backgroundImage(unsigned state) const
{
    auto it = backgroundImages_.find(state);
    return it == backgroundImages_.end() ? nullptr : it->second;
}

std::shared_ptr<Image> Button::currentBackgroundImage() const
{
    return lookup(backgroundImages_, state()).value_or(nullptr);
}

void Button::refreshParts()
{
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    imageView_->setImage(currentImage());
    setNeedsLayout();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment)
{
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void Button::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    refreshParts();
}

void Button::setSelected(bool selected)
{
    Control::setSelected(selected);
    refreshParts();
}

void Button::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    refreshParts();
}

Size Button::imageSize() const
{
    auto image = currentImage();
    return image ? image->size() : Size{};
}

void Button::layoutSubviews()
{
    // As on the phone: the image and the title are laid out side by side as a
    // pair (image first), aligned as the content is. Each part keeps its own
    // size (the image at most the content rectangle's) and is placed so in the
    // content rectangle less its own insets, so
    // an inset moves its part (by half its amount where the pair is centred)
    // and never shrinks it; the other part stays where the pair puts it.
    // An image larger than the content rectangle is scaled down into it, its
    // proportions kept (the phone's avatar is a large picture on a small
    // round button); a smaller one keeps its size.
    const Rect content = bounds().inset(contentInsets_);
    Size img = imageSize();
    if (img.width > 0 && img.height > 0) {
        const double scale = std::min({1.0, std::max(content.width, 0.0) / img.width,
                                       std::max(content.height, 0.0) / img.height});
        img = {img.width * scale, img.height * scale};
    }
    const Rect titleArea = content.inset(titleInsets_);
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({titleArea.width, titleArea.height});
    // The title gives way to the image when both do not fit.
    title.width = std::min(title.width, std::max(titleArea.width - img.width, 0.0));
    const double pair = img.width + title.width;
    auto place = [&](const Rect& area, Size size, double lead) {
        double x = area.x;
        switch (horizontalAlignment_) {
        case ContentHorizontalAlignment::Center:
        case ContentHorizontalAlignment::Fill:
            x = area.x + (area.width - pair) / 2;
            break;
        case ContentHorizontalAlignment::Left:
            break;
        case ContentHorizontalAlignment::Right:
            x = area.maxX() - pair;
            break;
        }
        return Rect{x + lead, area.y + (area.height - size.height) / 2, size.width, size.height};
    };
    // A template image takes the button's tint, as on the phone.
    if (imageView_->tintColor() != tintColor())
        imageView_->setTintColor(tintColor());
    imageView_->setFrame(place(content.inset(imageInsets_), img, 0));
    titleLabel_->setFrame(place(titleArea, title, img.width));
}

Size Button::sizeThatFits(Size) const
{
    Size img = imageSize();
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({0, 0});
    return {img.width + title.width + contentInsets_.left + contentInsets_.right,
            std::max(img.height, title.height) + contentInsets_.top + contentInsets_.bottom};
}

void Button::draw(ImageContext& context, const Rect&)
{
    if (auto background = currentBackgroundImage())
        context.drawImage(*background, bounds());
}

std::vector<std::string> Button::dumpState() const
{
    auto state = Control::dumpState();
    // A button drawn only by its background picture is named by that picture.
    auto image = currentImage();
    if (!image)
        image = currentBackgroundImage();
    if (image && !image->name().empty())
        state.push_back("image=" + image->name());
    return state;
}

bool Button::dumpsSubview(const View& subview) const
{
    return &subview != titleLabel_.get() && &subview != imageView_.get();
}

} // namespace platform
