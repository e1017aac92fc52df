/*
 * Runs the overlay's show and hide cycle and lays out its box. show and hide move alpha between 0
 * and 1, optionally through View::animate. Both bump generation_, so a fade completion from an
 * earlier hide can tell that a later call has overtaken it. hideTimer_ holds a pending delayed
 * hide, and each show or hide cancels it. finishHiding hides the view, removes it when
 * removeOnHide_ is set, and calls onHidden; parts computes the box and its stacked contents afresh
 * for every layout and draw.
 */
#include "platform/ui/Hud.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/ActivityIndicator.h"

namespace platform {

namespace {
constexpr double kMargin = 20;
constexpr double kPadding = 4;
constexpr double kSpinnerSide = 37;
const Font kLabelFont = Font::boldSystem(16);
const Font kDetailsFont = Font::boldSystem(12);
} // namespace

Hud::Hud()
{
    // Starts invisible, so the first show fades in from zero.
    setAlpha(0);
    setHidden(true);
}

Hud::Hud(const std::shared_ptr<View>& view) : Hud()
{
    if (view)
        setFrame(view->bounds().offsetBy(-view->bounds().x, -view->bounds().y));
}

Hud::~Hud()
{
    if (hideTimer_)
        hideTimer_->invalidate();
}

std::shared_ptr<Hud> Hud::showHUDAddedTo(const std::shared_ptr<View>& view, bool animated)
{
    auto hud = std::make_shared<Hud>(view);
    // Set before adding, so hiding this overlay also takes it out of the view.
    hud->setRemoveFromSuperViewOnHide(true);
    if (view)
        view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::shared_ptr<Hud> Hud::HUDForView(const std::shared_ptr<View>& view)
{
    if (!view)
        return nullptr;
    const auto& subs = view->subviews();
    // Searched from the last subview, the front-most, so the newest overlay is found first; only
    // direct subviews are checked.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto hud = std::dynamic_pointer_cast<Hud>(*it))
            return hud;
    return nullptr;
}

bool Hud::hideHUDForView(const std::shared_ptr<View>& view, bool animated)
{
    auto hud = HUDForView(view);
    if (!hud)
        return false;
    // Forced on, so an overlay that was added by hand is also removed.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

void Hud::setCustomView(std::shared_ptr<View> view)
{
    // The old custom view is taken out before the new one is added; the relayout then puts the new
    // one in the indicator slot.
    if (customView_)
        customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_)
        addSubview(customView_);
    setNeedsLayout();
}

bool Hud::isTextOnly() const
{
    return mode_ == HudMode::Text || (mode_ == HudMode::CustomView && !customView_);
}

void Hud::show(bool animated)
{
    // Bumping the generation makes a fade-out still running from an earlier hide skip its
    // finishHiding.
    ++generation_;
    if (hideTimer_)
        hideTimer_->invalidate();
    hideTimer_.reset();
    showing_ = true;
    setHidden(false);
    if (animated)
        View::animate(kFadeDuration, [this] { setAlpha(1); });
    else
        setAlpha(1);
}

void Hud::hide(bool animated)
{
    if (hideTimer_)
        hideTimer_->invalidate();
    hideTimer_.reset();
    // An overlay that is not showing only has its pending delayed hide cancelled; it is not faded
    // or hidden again.
    if (!showing_)
        return;
    showing_ = false;
    unsigned generation = ++generation_;
    if (!animated) {
        setAlpha(0);
        finishHiding();
        return;
    }
    // The completion holds only a weak pointer, so a running fade does not keep the overlay alive;
    // if the overlay is destroyed, the completion does nothing.
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(kFadeDuration, [this] { setAlpha(0); }, [weak, generation](bool) {
        auto self = std::static_pointer_cast<Hud>(weak.lock());
        // Shown again while fading: that show wins.
        if (self && self->generation_ == generation)
            self->finishHiding();
    });
}

void Hud::hide(bool animated, double afterDelay)
{
    if (hideTimer_)
        hideTimer_->invalidate();
    std::weak_ptr<View> weak = weak_from_this();
    hideTimer_ = Timer::scheduled(afterDelay, false, [weak, animated] {
        if (auto self = std::static_pointer_cast<Hud>(weak.lock())) {
            // The handle is dropped before hide runs, so hide finds no pending timer to
            // invalidate.
            self->hideTimer_.reset();
            self->hide(animated);
        }
    });
}

void Hud::finishHiding()
{
    // Holds a strong reference for the rest of the call, since removing the overlay from its
    // superview may release its last owner before onHidden runs.
    auto keep = weak_from_this().lock();
    setHidden(true);
    if (removeOnHide_)
        removeFromSuperview();
    if (onHidden)
        onHidden(*this);
}

std::string Hud::dumpText() const
{
    if (details_.empty())
        return label_;
    // Label and details are joined by a line break; with only one of them set, that one alone is
    // returned.
    return label_.empty() ? details_ : label_ + "\n" + details_;
}

std::vector<std::string> Hud::dumpState() const
{
    auto state = View::dumpState();
    if (mode_ == HudMode::Indeterminate)
        state.push_back("spinner");
    else if (customView_)
        state.push_back("custom-view");
    return state;
}

Hud::Parts Hud::parts() const
{
    Rect b = bounds();
    // Text may use the bounds' width less two margins on each side; bounds 320 wide allow 240.
    double maxWidth = std::max(0.0, b.width - 4 * kMargin);
    Size indicator;
    if (mode_ == HudMode::Indeterminate)
        indicator = {kSpinnerSide, kSpinnerSide};
    else if (mode_ == HudMode::CustomView && customView_)
        indicator = customView_->bounds().size();
    Size label = TextMeasure::size(label_, kLabelFont);
    label.width = std::min(label.width, maxWidth);
    Size details = TextMeasure::size(details_, kDetailsFont, maxWidth);
    // Example: spinner mode with a 100x20 label and no details gives width max(37, 100, 0) + 40 =
    // 140. The height is 40 + 37 + 20 plus one padding of 4, that is 101.
    double width = std::max({indicator.width, label.width, details.width}) + 2 * kMargin;
    double height = 2 * kMargin;
    int shown = 0;
    for (const Size& part : {indicator, label, details})
        if (part.height > 0) {
            height += part.height;
            ++shown;
        }
    height += kPadding * std::max(0, shown - 1);
    Parts parts;
    parts.box = {b.midX() - width / 2, b.midY() - height / 2, width, height};
    double y = parts.box.y + kMargin;
    auto place = [&](const Size& size) {
        Rect r{b.midX() - size.width / 2, y, size.width, size.height};
        // A part of zero height takes neither room nor padding, so a missing part leaves no gap.
        if (size.height > 0)
            y += size.height + kPadding;
        return r;
    };
    parts.indicator = place(indicator);
    parts.label = place(label);
    parts.details = place(details);
    return parts;
}

void Hud::layoutSubviews()
{
    // The spinner is drawn rather than placed, so only a custom view needs a frame here.
    if (customView_)
        customView_->setFrame(parts().indicator);
}

void Hud::draw(ImageContext& context, const Rect&)
{
    Parts p = parts();
    context.fillRoundedRect(p.box, 10, Color::white(0, 0.8));
    if (mode_ == HudMode::Indeterminate)
        ActivityIndicator::drawSpinner(context, p.indicator.center(), kSpinnerSide, Color::white());
    // The label stays on one line, truncated at the tail; the details wrap by word.
    context.drawText(label_, p.label, {kLabelFont, Color::white(), TextAlignment::Center, LineBreakMode::TruncateTail, 1});
    context.drawText(details_, p.details,
                     {kDetailsFont, Color::white(), TextAlignment::Center, LineBreakMode::WordWrap, 0});
}

} // namespace platform
