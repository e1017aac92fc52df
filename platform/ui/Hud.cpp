#include "platform/ui/Hud.h"

namespace platform {

Hud::Hud()
{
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
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

void Hud::setCustomView(std::shared_ptr<View> view)
{
    if (customView_)
        customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_)
        addSubview(customView_);
}

bool Hud::isTextOnly() const
{
    return mode_ == HudMode::Text || (mode_ == HudMode::CustomView && !customView_);
}

void Hud::show(bool animated)
{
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
    if (!showing_)
        return;
    showing_ = false;
    unsigned generation = ++generation_;
    if (!animated) {
        setAlpha(0);
        finishHiding();
        return;
    }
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
            self->hideTimer_.reset();
            self->hide(animated);
        }
    });
}

void Hud::finishHiding()
{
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

} // namespace platform
