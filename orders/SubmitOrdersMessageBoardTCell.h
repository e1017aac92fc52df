#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextViewDelegate.h"

class SubmitOrdersMessageBoardTCellDelegate;

namespace platform {
class Label;
class TextView;
} // namespace platform

// The buyer's message to the shop, with the placeholder "给店铺留言" while it is empty.
class SubmitOrdersMessageBoardTCell : public platform::TableViewCell, public platform::TextViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "SubmitOrdersMessageBoardTCell";

    // Made through create(), which makes the row its text view's delegate.
    static std::shared_ptr<SubmitOrdersMessageBoardTCell> create();
    SubmitOrdersMessageBoardTCell();
    std::string className() const override { return "SubmitOrdersMessageBoardTCell"; }

    bool textViewShouldBeginEditing(platform::TextView& textView) override;
    void textViewDidChange(platform::TextView& textView) override;
    void textViewDidEndEditing(platform::TextView& textView) override;

    // Made on first use, inside the text view.
    std::shared_ptr<platform::Label> placeholderLabel();

    std::shared_ptr<platform::TextView> MessageBoardTextView;
    std::weak_ptr<SubmitOrdersMessageBoardTCellDelegate> delegate;

private:
    std::shared_ptr<platform::Label> placeholderLabel_;
};
