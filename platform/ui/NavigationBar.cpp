#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace platform {

namespace {
constexpr double kMargin = 8;
constexpr double kStatusBarHeight = 20;

NavigationBar::Drawing& ownDrawing()
{
    static NavigationBar::Drawing drawing;
    return drawing;
}

std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item, const Color& tint)
{
    if (item->customView)
        return item->customView;
    auto button = std::make_shared<Button>(ButtonType::System);
    button->setTitle(item->title);
    if (item->image)
        button->setImage(item->image);
    button->setTitleColor(item->tintColor.isClear() ? tint : item->tintColor);
    button->setTag(item->tag);
    std::weak_ptr<BarButtonItem> weak = item;
    button->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto it = weak.lock(); it && it->onTap)
            it->onTap();
    });
    button->sizeToFit();
    Rect f = button->frame();
    button->setFrame({0, 0, std::max(f.width, 44.0), NavigationBar::kHeight});
    return button;
}
} // namespace

void NavigationBar::setDrawing(Drawing drawing) { ownDrawing() = std::move(drawing); }

void NavigationBar::draw(ImageContext& context, const Rect& rect)
{
    Rect background = bounds();
    double top = frame().y;
    if (top > 0 && top <= kStatusBarHeight) {
        background.y -= top;
        background.height += top;
    }
    context.fill(background, barTintColor_);
    context.fill({bounds().x, bounds().maxY() - 0.5, bounds().width, 0.5}, Color::white(0, 0.3));
    if (const auto& drawing = ownDrawing())
        drawing(*this, context, rect);
}

void NavigationBar::setTitleTextAttributes(const Font& font, const Color& color)
{
    titleFont_ = font;
    titleColor_ = color;
    setNeedsLayout();
}

void NavigationBar::showItem(NavigationItem* item, const std::string* backTitle)
{
    item_ = item;
    hasBack_ = backTitle != nullptr;
    backTitle_ = backTitle ? *backTitle : std::string();
    setNeedsLayout();
}

void NavigationBar::layoutSubviews()
{
    // Rebuilt from the item on every layout: items are small and change rarely.
    // Views that stay (a title view, custom item views) are kept, not removed, so
    // a search field in the bar keeps the keyboard.
    std::vector<std::shared_ptr<View>> shown;
    backButton_.reset();
    double w = bounds().width;
    double left = kMargin, right = w - kMargin;

    auto place = [&](const std::shared_ptr<View>& v, bool atLeft) {
        Rect f = v->frame();
        double y = (kHeight - f.height) / 2;
        if (atLeft) {
            v->setFrame({left, y, f.width, f.height});
            left += f.width + kMargin;
        } else {
            v->setFrame({right - f.width, y, f.width, f.height});
            right -= f.width + kMargin;
        }
        shown.push_back(v);
    };

    if (!item_) {
    } else if (!item_->leftBarButtonItems().empty()) {
        for (const auto& it : item_->leftBarButtonItems()) {
            if (it->isFixedSpace)
                left += it->width;
            else
                place(viewForItem(it, tintColor()), true);
        }
    } else if (hasBack_ && !item_->hidesBackButton()) {
        backButton_ = std::make_shared<Button>(ButtonType::System);
        backButton_->setTitle(backTitle_);
        backButton_->setTitleColor(tintColor());
        backButton_->sizeToFit();
        Rect f = backButton_->frame();
        backButton_->setFrame({0, 0, std::max(f.width, 44.0), kHeight});
        std::weak_ptr<View> weak = weak_from_this();
        backButton_->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
            auto bar = std::static_pointer_cast<NavigationBar>(weak.lock());
            if (bar && bar->onBack)
                bar->onBack();
        });
        place(backButton_, true);
    }
    if (item_)
        for (const auto& it : item_->rightBarButtonItems()) {
            if (it->isFixedSpace)
                right -= it->width;
            else
                place(viewForItem(it, tintColor()), false);
        }

    // As on the phone, the title stands between the left and the right items,
    // never over them: centred in the bar where it fits so, else moved off the
    // centre towards the wider side, and narrowed to the room between them when
    // it is wider than that.
    auto placeTitle = [&](const std::shared_ptr<View>& v, Size size) {
        const double room = std::max(0.0, right - left);
        const double width = std::min(size.width, room);
        const double x = std::clamp((w - width) / 2, left, std::max(left, right - width));
        v->setFrame({x, (kHeight - size.height) / 2, width, size.height});
        shown.push_back(v);
    };
    if (!item_) {
    } else if (auto titleView = item_->titleView()) {
        // The bar may have narrowed the view beside wide items: its own size
        // is the one it had before, unless the app has since given it a frame.
        std::erase_if(placedTitles_, [](const auto& entry) { return entry.first.expired(); });
        auto placed = placedTitles_.find(titleView);
        const bool placedAsLeft = placed != placedTitles_.end() && titleView->frame() == placed->second.frame;
        const Size own = placedAsLeft ? placed->second.ownSize : titleView->frame().size();
        placeTitle(titleView, own);
        placedTitles_[titleView] = {titleView->frame(), own};
    } else if (!item_->title().empty()) {
        auto label = std::make_shared<Label>();
        label->setText(item_->title());
        label->setFont(titleFont_);
        label->setTextColor(titleColor_);
        label->setTextAlignment(TextAlignment::Center);
        label->sizeToFit();
        placeTitle(label, label->frame().size());
    }

    auto old = subviews();
    for (auto& v : old)
        if (std::find(shown.begin(), shown.end(), v) == shown.end())
            v->removeFromSuperview();
    for (auto& v : shown)
        addSubview(v);
}

} // namespace platform
