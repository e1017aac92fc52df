/*
 * A message field whose grey placeholder label sits inside the text view. The placeholder hides as
 * soon as editing begins or the text changes, and shows again only if editing ends with no text.
 * The row hears these events only when made through create(). Starting to edit is also passed to
 * the weak delegate's willShowKeyboard.
 */
#include "orders/SubmitOrdersMessageBoardTCell.h"

#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersMessageBoardTCellDelegate.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

std::shared_ptr<SubmitOrdersMessageBoardTCell> SubmitOrdersMessageBoardTCell::create()
{
    auto cell = std::make_shared<SubmitOrdersMessageBoardTCell>();
    // This cannot run in the constructor, because no shared_ptr to the row exists there yet; a row
    // made by the constructor alone hears no editing events.
    cell->MessageBoardTextView->setTextDelegate(std::static_pointer_cast<platform::TextViewDelegate>(cell));
    return cell;
}

SubmitOrdersMessageBoardTCell::SubmitOrdersMessageBoardTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    MessageBoardTextView = std::make_shared<platform::TextView>(platform::Rect{10, 2, width - 20, 30});
    contentView()->addSubview(MessageBoardTextView);
    // placeholderLabel() reads the text view's frame, so it must run after the text view is made.
    // The label then covers the text view exactly, at 0, 0, width - 20, 30.
    MessageBoardTextView->addSubview(placeholderLabel());
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

std::shared_ptr<platform::Label> SubmitOrdersMessageBoardTCell::placeholderLabel()
{
    if (!placeholderLabel_) {
        const auto frame = MessageBoardTextView->frame();
        placeholderLabel_ = OrderFormViews::label({0, 0, frame.width, frame.height}, 15,
                                                  platform::Color::lightGray(), "给店铺留言");
    }
    return placeholderLabel_;
}

bool SubmitOrdersMessageBoardTCell::textViewShouldBeginEditing(platform::TextView& textView)
{
    placeholderLabel()->setHidden(true);
    if (auto owner = delegate.lock())
        owner->willShowKeyboard(textView);
    // Editing is always allowed to begin.
    return true;
}

void SubmitOrdersMessageBoardTCell::textViewDidChange(platform::TextView&)
{
    placeholderLabel()->setHidden(true);
}

void SubmitOrdersMessageBoardTCell::textViewDidEndEditing(platform::TextView& textView)
{
    // Only an empty text brings the placeholder back; text that is typed and kept leaves it
    // hidden.
    if (textView.text().empty())
        placeholderLabel()->setHidden(false);
}
