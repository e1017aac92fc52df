#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/View.h"

class ColTubViewDelegate;

namespace platform {
class FormRequest;
}

// A sender of one like or favourite for a screen with buttons of its own; it
// is never shown. The request runs blocking, so only one of them runs at a
// time, and all senders share one progress indicator.
class ColTubView : public platform::View {
public:
    ColTubView() = default;
    explicit ColTubView(const platform::Rect& frame) : platform::View(frame) {}
    std::string className() const override { return "ColTubView"; }

    void setDelegate(std::weak_ptr<ColTubViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Sends the action for the item `dicData` (a ContentRefDic) to `url` and
    // handles the reply before it returns: the server's message as a toast;
    // an accepted action sends "ArticleLike" and tells the delegate.
    void userBehaviorActions(const std::string& url, const nlohmann::json& dicData);
    void requestUserActionFinished(platform::FormRequest& request);
    void requestUserActionFailed(platform::FormRequest& request);

    // The "TypeIndex" of the last request, as text.
    std::string typeIndex;

private:
    std::weak_ptr<ColTubViewDelegate> delegate_;
};
