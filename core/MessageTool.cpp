#include "core/MessageTool.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Window.h"

using platform::Hud;

namespace {
constexpr double kToastSeconds = 1.0;
}

MessageTool& MessageTool::shareInstance()
{
    // A function-local static is made once, under the language's own guard.
    static MessageTool instance;
    return instance;
}

void MessageTool::showMessage(const std::string& text, bool isError)
{
    shareInstance().buildMessage(text, isError);
}

void MessageTool::showMessage(const std::string& text, const std::shared_ptr<platform::View>& view, bool isError)
{
    shareInstance().buildMessage(text, view, isError);
}

std::shared_ptr<Hud> MessageTool::showProcessMessage(const std::string& text)
{
    return shareInstance().buildProcessMessage(text);
}

std::shared_ptr<Hud> MessageTool::showProcessMessage(const std::string& text,
                                                     const std::shared_ptr<platform::View>& view)
{
    return shareInstance().buildProcessMessage(text, view);
}

std::shared_ptr<platform::Window> MessageTool::getTopWindow() const
{
    auto& app = platform::Application::shared();
    auto top = app.keyWindow();
    for (const auto& window : app.windows())
        if (!top || window->windowLevel() > top->windowLevel())
            top = window;
    return top;
}

std::shared_ptr<Hud> MessageTool::replaceOverlay(const std::shared_ptr<platform::View>& view)
{
    if (current_)
        current_->removeFromSuperview();
    current_.reset();
    if (!view)
        return nullptr;
    current_ = std::make_shared<Hud>(view);
    view->addSubview(current_);
    return current_;
}

void MessageTool::buildMessage(const std::string& text, bool isError)
{
    buildMessage(text, getTopWindow(), isError);
}

void MessageTool::buildMessage(const std::string& text, const std::shared_ptr<platform::View>& view, bool)
{
    auto hud = replaceOverlay(view);
    if (!hud)
        return;
    // A custom-view overlay without a view shows the text alone in its box.
    hud->setMode(platform::HudMode::CustomView);
    hud->setLabelText(text);
    platform::MainQueue::runAndWait([this] { showDuration(); });
}

void MessageTool::showDuration()
{
    if (!current_)
        return;
    current_->show(true);
    std::weak_ptr<Hud> toast = current_;
    platform::MainQueue::postAfter(kToastSeconds, [this, toast] { hidden(toast); });
}

void MessageTool::hidden(const std::weak_ptr<Hud>& toast)
{
    // Only the toast this step belongs to goes: a toast or progress indicator
    // that replaced it keeps its own time. Hiding whatever shows would take
    // away a progress indicator shown within the toast's second while its
    // request still runs, so the screen would look done and take taps before
    // it is; and it would cut a second toast short of its own second, its
    // text gone before it is read.
    auto hud = toast.lock();
    if (!hud || hud != current_)
        return;
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true);
}

std::shared_ptr<Hud> MessageTool::buildProcessMessage(const std::string& text)
{
    return buildProcessMessage(text, getTopWindow());
}

std::shared_ptr<Hud> MessageTool::buildProcessMessage(const std::string& text,
                                                      const std::shared_ptr<platform::View>& view)
{
    auto hud = replaceOverlay(view);
    if (!hud)
        return nullptr;
    hud->setLabelText(text);
    hud->show(true);
    return hud;
}

void MessageTool::reset()
{
    shareInstance().current_.reset();
}
