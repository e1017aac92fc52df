/*
 * Builds and drives one shared overlay, kept in a function-local static, made lazily by
 * currentIndicator and centred on the key window. show and persist bring it to full opacity, and
 * show also attaches it. hide detaches it and clears the static, and hideAfterDelay schedules hide
 * on a timer. displayActivity raises a pending flag shared by all overlays and posts its message
 * to the main queue. A hide in between clears the flag, so the queued display only updates labels
 * and does not bring the overlay back.
 */
#include "core/BPActivityIndicator.h"

#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

using platform::Rect;

namespace {

// Both message labels share white centred text on a clear background; only frame and font differ.
std::shared_ptr<platform::Label> messageLabel(const Rect& frame, const platform::Font& font)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(font);
    label->setTextColor(platform::Color::white());
    label->setBackgroundColor(platform::Color::clear());
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

} // namespace

bool& BPActivityIndicator::displayPending()
{
    // Function-local static: one flag for the whole program, made on first call.
    static bool pending = false;
    return pending;
}

std::shared_ptr<BPActivityIndicator>& BPActivityIndicator::shared()
{
    static std::shared_ptr<BPActivityIndicator> indicator;
    return indicator;
}

std::shared_ptr<BPActivityIndicator> BPActivityIndicator::currentIndicator()
{
    auto& indicator = shared();
    // The new overlay is transparent and in no window; show or appear attaches it.
    if (!indicator)
        indicator = std::make_shared<BPActivityIndicator>();
    return indicator;
}

BPActivityIndicator::BPActivityIndicator()
{
    auto window = platform::Application::shared().keyWindow();
    // Falls back to the screen bounds when there is no key window; for a 320x568 area the square's
    // origin is (100, 224), that is 160-60 and 284-60.
    Rect area = window ? window->bounds() : platform::Device::screenBounds();
    setFrame({std::round(area.midX() - kSide / 2), std::round(area.midY() - kSide / 2), kSide, kSide});
    setBackgroundColor(platform::Color::black().withAlpha(0.8));
    setCornerRadius(10);
    // Starts transparent and lets touches pass through it.
    setAlpha(0);
    setUserInteractionEnabled(false);

    auto turning = std::make_shared<platform::ActivityIndicator>(platform::ActivityIndicatorStyle::WhiteLarge);
    turning->setFrame(bounds());
    turning->startAnimating();
    addSubview(turning);
}

BPActivityIndicator::~BPActivityIndicator()
{
    // Invalidates a hide timer still scheduled for this overlay.
    cancelPendingHide();
}

void BPActivityIndicator::show()
{
    auto window = platform::Application::shared().keyWindow();
    if (window && superview() != window)
        window->addSubview(shared_from_this());
    // A show after hideAfterDelay keeps the overlay up.
    cancelPendingHide();
    View::animate(0.3, [this] { setAlpha(1); });
}

void BPActivityIndicator::persist()
{
    cancelPendingHide();
    View::animate(0.1, [this] { setAlpha(1); });
}

void BPActivityIndicator::hide()
{
    // Cleared first so a displayActivity still queued will not show it again.
    displayPending() = false;
    cancelPendingHide();
    setAlpha(0);
    // Touches on the key window are turned back on each time the overlay hides.
    if (auto window = platform::Application::shared().keyWindow())
        window->setUserInteractionEnabled(true);
    // Holds a strong reference while the superview and the static let go, since either may hold
    // the last other reference.
    auto self = std::static_pointer_cast<BPActivityIndicator>(shared_from_this());
    removeFromSuperview();
    // Only the shared overlay clears the static; hiding another one leaves it.
    if (shared() == self)
        shared().reset();
}

void BPActivityIndicator::hideAfterDelay()
{
    cancelPendingHide();
    // Replaces any earlier timer, so only the latest delay counts.
    hideTimer_ = platform::Timer::scheduled(kHideDelay, false, platform::weakCall(this, &BPActivityIndicator::hide));
}

void BPActivityIndicator::displayActivity(const std::string& text)
{
    displayPending() = true;
    // Weak, so a queued display does not keep a dropped overlay alive; the posted task returns
    // when it is gone.
    std::weak_ptr<BPActivityIndicator> weakSelf = std::static_pointer_cast<BPActivityIndicator>(shared_from_this());
    platform::MainQueue::post([weakSelf, text] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->setSubMessage(text);
        self->setCenterMessage(std::nullopt);
        // The labels change even when the display was cancelled; only showing the overlay depends
        // on the flag.
        if (!displayPending())
            return;
        displayPending() = false;
        self->appear();
    });
}

void BPActivityIndicator::displayCompleted(const std::string& text)
{
    // The spinner from showSpinner is removed; the indicator made in the constructor stays.
    setCenterMessage("✓");
    setSubMessage(text);
    if (spinner_) {
        spinner_->removeFromSuperview();
        spinner_.reset();
    }
    appear();
    hideAfterDelay();
}

void BPActivityIndicator::setCenterMessage(const std::optional<std::string>& text)
{
    if (!text) {
        if (centerMessageLabel_) {
            centerMessageLabel_->removeFromSuperview();
            centerMessageLabel_.reset();
        }
        return;
    }
    if (!centerMessageLabel_) {
        // Inset 12 on each side: with kSide 120 the label is 96 wide and 50 high at y 35.
        double width = bounds().width;
        centerMessageLabel_ = messageLabel({12, std::round(bounds().height / 2 - 25), width - 24, 50},
                                           platform::Font::boldSystem(40));
        centerMessageLabel_->setAdjustsFontSizeToFitWidth(true);
        addSubview(centerMessageLabel_);
    }
    centerMessageLabel_->setText(*text);
}

void BPActivityIndicator::setSubMessage(const std::optional<std::string>& text)
{
    if (!text) {
        if (subMessageLabel_) {
            subMessageLabel_->removeFromSuperview();
            subMessageLabel_.reset();
        }
        return;
    }
    if (!subMessageLabel_) {
        // At y 75 (120 - 45), 96 wide and 30 high, along the bottom of the square.
        subMessageLabel_ = messageLabel({12, bounds().height - 45, bounds().width - 24, 30}, platform::Font::system(15));
        addSubview(subMessageLabel_);
    }
    subMessageLabel_->setText(*text);
}

void BPActivityIndicator::showSpinner()
{
    // Does nothing once the display has appeared or been cancelled.
    if (!displayPending())
        return;
    // Made once and kept until displayCompleted removes it.
    if (!spinner_) {
        spinner_ = std::make_shared<platform::ActivityIndicator>(platform::ActivityIndicatorStyle::WhiteLarge);
        spinner_->setFrame(bounds());
    }
    addSubview(spinner_);
    spinner_->startAnimating();
    setProperRotation(true);
}

void BPActivityIndicator::setProperRotation(bool animated)
{
    // The app runs in portrait only, so the upright device needs no turn.
    View::animate(animated ? 0.3 : 0, [this] { setTransform(platform::AffineTransform::identity()); });
}

void BPActivityIndicator::cancelPendingHide()
{
    // The pointer is reset so that a non-null hideTimer_ always means a hide is scheduled.
    if (hideTimer_) {
        hideTimer_->invalidate();
        hideTimer_.reset();
    }
}

void BPActivityIndicator::appear()
{
    // Being in a superview is taken to mean the overlay was already shown.
    if (superview())
        persist();
    else
        show();
}
