/*
 * Pairs the overlay with the status bar's network activity indicator. show adds one HUD that
 * removes itself when hidden, and hide clears both, so a later show starts fresh.
 */
#include "news/WebLoadProgress.h"

#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"

void WebLoadProgress::show(const std::shared_ptr<platform::View>& view)
{
    if (hud_)
        return;
    hud_ = platform::Hud::showHUDAddedTo(view, true);
    hud_->setRemoveFromSuperViewOnHide(true);
    platform::Application::shared().setNetworkActivityIndicatorVisible(true);
}

void WebLoadProgress::hide()
{
    platform::Application::shared().setNetworkActivityIndicatorVisible(false);
    if (hud_)
        hud_->hide(true);
    hud_.reset();
}
