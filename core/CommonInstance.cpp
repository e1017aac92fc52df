/*
 * Holds the process-wide state object, made lazily, and the one shared overlay that progress,
 * warnings and dialogs all go through. showProgress hides and drops the previous overlay before
 * showing a new one. The dialog functions only overwrite the shared reference. A progress overlay
 * is tagged, so removeHUDForNetWorkDisable can turn only it into a timed warning. reset clears
 * both statics.
 */
#include "core/CommonInstance.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

using platform::Hud;

namespace {

// A function-local static, so the object is made on the first instance() call rather than at load,
// and reset can drop it.
std::unique_ptr<CommonInstance>& sharedInstance()
{
    static std::unique_ptr<CommonInstance> instance;
    return instance;
}

// The overlay that removeHUDForSuccess and the network warning act on; null when none has been
// shown or after it was removed.
std::shared_ptr<Hud>& sharedOverlay()
{
    static std::shared_ptr<Hud> overlay;
    return overlay;
}

std::shared_ptr<platform::View> keyWindow()
{
    return platform::Application::shared().keyWindow();
}

void hideAndRemove(const std::shared_ptr<Hud>& hud)
{
    // Set before hiding, so the animated hide ends by taking the overlay out of its parent view.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true);
}

// A new overlay covering `view`, added to it and made the shared one; null
// when there is no view to put it on.
std::shared_ptr<Hud> newSharedOverlay(const std::shared_ptr<platform::View>& view)
{
    if (!view)
        return nullptr;
    auto hud = std::make_shared<Hud>(view);
    view->addSubview(hud);
    sharedOverlay() = hud;
    return hud;
}

void showProgress(const std::string& text, const std::shared_ptr<platform::View>& view)
{
    // An overlay still shown from an earlier call is hidden and forgotten first, so two progress
    // overlays never stack.
    if (auto current = sharedOverlay()) {
        hideAndRemove(current);
        sharedOverlay().reset();
    }
    auto hud = newSharedOverlay(view);
    // With no view, for example no key window, nothing is shown and the shared overlay stays null.
    if (!hud)
        return;
    hud->setLabelText(text);
    hud->setTag(CommonInstance::kProgressTag);
    hud->show(true);
}

// Dialogs go on the second window when there is one, whatever view is given.
std::shared_ptr<platform::View> dialogHost(const std::shared_ptr<platform::View>& view)
{
    const auto& windows = platform::Application::shared().windows();
    // With one window the given view is used; with two or more, the dialog goes on the window at
    // index 1.
    return windows.size() >= 2 ? windows[1] : view;
}

std::shared_ptr<platform::ImageView> imageView(const std::string& name)
{
    return std::make_shared<platform::ImageView>(platform::Image::named(name));
}

} // namespace

CommonInstance& CommonInstance::instance()
{
    auto& shared = sharedInstance();
    if (!shared)
        shared = std::make_unique<CommonInstance>();
    return *shared;
}

void CommonInstance::reset()
{
    sharedInstance().reset();
    sharedOverlay().reset();
}

bool CommonInstance::loginFirstMode() const
{
    return platform::json::intValue(isLoginFirst) == 1;
}

void CommonInstance::showHUD(const std::string& text)
{
    showProgress(text, keyWindow());
}

void CommonInstance::showHUD(const std::string& text, const std::shared_ptr<platform::View>& view)
{
    showProgress(text, view);
}

void CommonInstance::showOnloadingHUD(const std::shared_ptr<platform::View>& view)
{
    showProgress("", view);
}

void CommonInstance::removeHUDForSuccess()
{
    auto current = sharedOverlay();
    if (!current)
        return;
    hideAndRemove(current);
    sharedOverlay().reset();
}

void CommonInstance::removeHUDForNetWorkDisable()
{
    auto current = sharedOverlay();
    // Only an overlay tagged as progress is turned into the warning; a warning already shown keeps
    // its first timer.
    if (!current || current->tag() != kProgressTag)
        return;
    current->setCustomView(imageView("networkDisable"));
    current->setMode(platform::HudMode::CustomView);
    current->setLabelText("网络异常\n请确保网络连接通畅");
    // Retagging makes a second call return early, so one warning never gets two timers.
    current->setTag(kWarningTag);
    // The timer closes this warning only: an overlay shown since stays up.
    std::weak_ptr<Hud> warning = current;
    platform::Timer::scheduled(2.0, false, [warning] {
        // The weak reference lets a removed warning go; the comparison with the current overlay
        // keeps the timer from closing an overlay shown after it.
        if (auto shown = warning.lock(); shown && shown == sharedOverlay())
            CommonInstance::instance().closeWarnView();
    });
}

void CommonInstance::closeWarnView()
{
    removeHUDForSuccess();
}

void CommonInstance::showWithLabel(const std::string&) {}

void CommonInstance::showWarningCustomDialog(const std::shared_ptr<platform::View>& view, const std::string& text,
                                             double delay)
{
    auto hud = newSharedOverlay(dialogHost(view));
    if (!hud)
        return;
    hud->setMode(platform::HudMode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    // Shown and scheduled to hide in one step; the overlay leaves its parent on hiding, but the
    // shared reference still holds it until another show or removal.
    hud->hide(true, delay);
}

void CommonInstance::showCustomDialog(const std::shared_ptr<platform::View>& view, const std::string& text)
{
    auto hud = newSharedOverlay(dialogHost(view));
    if (!hud)
        return;
    hud->setMode(platform::HudMode::Text);
    hud->setLabelText(text);
    // There is no timed hide here: this dialog stays until the shared overlay is removed while it
    // is still the current one.
    hud->show(true);
}

void CommonInstance::showCustomNetFaildDialog(const std::shared_ptr<platform::View>& view, const std::string&)
{
    auto hud = newSharedOverlay(dialogHost(view));
    if (!hud)
        return;
    hud->setMode(platform::HudMode::CustomView);
    hud->setCustomView(imageView("face"));
    hud->setLabelText("网络不给力,数据加载失败!");
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    hud->hide(true, 1.0);
}

std::shared_ptr<Hud> CommonInstance::sharedHUD()
{
    return sharedOverlay();
}
