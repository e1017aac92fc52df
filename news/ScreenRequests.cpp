/*
 * Cancels the screen's running requests and hides its indicator when the holder is destroyed. add
 * keeps only weak references and drops ended ones each time.
 */
#include "news/ScreenRequests.h"

#include <algorithm>

#include "core/MessageTool.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Hud.h"

ScreenRequests::~ScreenRequests()
{
    for (const auto& weak : requests_)
        if (auto request = weak.lock())
            request->clearDelegatesAndCancel();
    hideProgress();
}

void ScreenRequests::add(const std::shared_ptr<platform::FormRequest>& request)
{
    // A request keeps itself alive while it runs; the ones that ended are gone.
    std::erase_if(requests_, [](const auto& weak) { return weak.expired(); });
    requests_.push_back(request);
}

void ScreenRequests::showProgress() { progress_ = MessageTool::showProcessMessage("努力加载中..."); }

void ScreenRequests::hideProgress()
{
    // A second hide does nothing, since progress_ is reset after the first.
    if (progress_) {
        progress_->hide(true);
        progress_.reset();
    }
}
