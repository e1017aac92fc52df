#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

class NewsDetailsDelegate;

namespace platform {
class Button;
class Label;
} // namespace platform

// The article page's toolbar: back, font size, comments, like, favourite and
// share, with badges of the comment and like counts above the comment and
// like buttons.
class NewsDetailsView : public platform::View {
public:
    static constexpr int kFirstTag = 100;

    explicit NewsDetailsView(const platform::Rect& frame);
    std::string className() const override { return "NewsDetailsView"; }

    // Held without owning it: the delegate is the page that owns the toolbar.
    void setDelegate(std::weak_ptr<NewsDetailsDelegate> delegate) { delegate_ = std::move(delegate); }

    // Shows the two counts. A missing or empty count removes its badge for
    // the toolbar's lifetime; a short count narrows its badge to the text.
    void assignmentWithComment(const std::string& commentCount, const std::string& zambiaCount);
    static std::shared_ptr<platform::Label> createCountLabelWithFrame(const platform::Rect& frame);
    // The buttons' action: the delegate's operation of the button's tag.
    void selectNewsDetailBtn(const platform::Button& button);

    const std::shared_ptr<platform::Label>& commentLabel() const { return commentLabel_; }
    const std::shared_ptr<platform::Label>& zambiaLabel() const { return zambiaLabel_; }

private:
    static void fitBadge(platform::Label& label);

    std::weak_ptr<NewsDetailsDelegate> delegate_;
    std::shared_ptr<platform::Label> commentLabel_;
    std::shared_ptr<platform::Label> zambiaLabel_;
};
