/*
 * Builds the nickname dialog on the base background view: a panel, its title, one field and two
 * buttons whose callbacks are cancel (hide and empty) and confirm (hand the text on). Close runs
 * the base close and then the same hide-and-empty step.
 */
#include "user/ModNameView.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "user/modNameViewDelegate.h"

namespace {
// The field lies 30 pt below the title line, whose bottom is 31.5 pt down.
constexpr double kModNameFieldTop = 31.5 + 30;
} // namespace

ModNameView::ModNameView(const platform::Rect& frame) : BaseBackgroundView(frame)
{
    auto panel = addPanel(kPanelHeight);
    addTitle(*panel, "修改昵称");
    nameTextFiled = addField(*panel, kModNameFieldTop, " 请输入昵称");
    addButtons(*panel, [this] { showSureButtonEnable(); }, [this] { sureButtonAction(); });
    // The recogniser belongs to this view, so it never outlives it.
    addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        [this](platform::GestureRecognizer& recognizer) { handleTapFrom(recognizer); }));
}

void ModNameView::AutoTextFieldBecomeFirstResponder()
{
    nameTextFiled->becomeFirstResponder();
}

void ModNameView::handleTapFrom(platform::GestureRecognizer&)
{
    endEditingInKeyWindow();
    nameTextFiled->resignFirstResponder();
}

void ModNameView::showSureButtonEnable()
{
    setHidden(true);
    // The field is emptied so that the next opening starts blank.
    nameTextFiled->setText("");
    nameTextFiled->resignFirstResponder();
}

void ModNameView::closebtnAction()
{
    BaseBackgroundView::closebtnAction();
    showSureButtonEnable();
}

// Confirm neither hides the dialog nor clears the field; only the keyboard goes, and the dialog
// stays up until its delegate acts.
void ModNameView::sureButtonAction()
{
    auto owner = delegate.lock();
    // With the delegate gone, the press does nothing and the keyboard stays up.
    if (!owner)
        return;
    nameTextFiled->resignFirstResponder();
    owner->didSuggestWithContent(nameTextFiled->text());
}
