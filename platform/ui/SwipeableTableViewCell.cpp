/*
 * Adds swipe-to-reveal right utility buttons to a table cell. revealed_ drives everything:
 * setRevealed clamps it into 0..buttonsWidth, turns the close tap on while open and lays out
 * again. layoutSubviews shifts the content view left by revealed_ and shows the buttons container
 * behind it. The pan feeds handlePan, which follows the finger and on release calls settle; settle
 * asks the delegate, then sets revealed_ to fully open or closed. Recognizer and button handlers
 * find the cell through the view hierarchy instead of capturing it.
 */
#include "platform/ui/SwipeableTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform {

namespace {
// A release this fast (points per second) settles in the direction of the flick.
constexpr double kSwipeFlickVelocity = 500;

std::shared_ptr<SwipeableTableViewCell> cellOf(const std::shared_ptr<View>& view)
{
    return std::dynamic_pointer_cast<SwipeableTableViewCell>(view);
}
} // namespace

SwipeableTableViewCell::SwipeableTableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier))
{
    buttonsView_ = std::make_shared<View>();
    buttonsView_->setHidden(true);
    // Inserted at index 0 so the container lies behind the content view.
    insertSubview(buttonsView_, 0);

    // The handler captures nothing and looks the cell up from the recognizer's view on each call.
    pan_ = std::make_shared<PanGestureRecognizer>([](GestureRecognizer& r) {
        if (auto cell = cellOf(r.view()))
            cell->handlePan(r);
    });
    pan_->shouldBegin = [](GestureRecognizer& r) {
        auto cell = cellOf(r.view());
        if (!cell || cell->buttons_.empty())
            return false;
        Point t = static_cast<PanGestureRecognizer&>(r).translationInView(nullptr);
        // Sideways only, and a closed cell opens only to the left.
        return std::fabs(t.x) > std::fabs(t.y) && (cell->revealed_ > 0 || t.x < 0);
    };
    addGestureRecognizer(pan_);

    closeTap_ = std::make_shared<TapGestureRecognizer>([](GestureRecognizer& r) {
        if (auto cell = cellOf(r.view()))
            cell->settle(SwipeableCellState::Center);
    });
    // Off while closed; setRevealed turns it on whenever revealed_ > 0.
    closeTap_->setEnabled(false);
    addGestureRecognizer(closeTap_);
}

void SwipeableTableViewCell::setRightUtilityButtons(std::vector<std::shared_ptr<Button>> buttons, double buttonWidth)
{
    // Old buttons leave the container, so their actions can no longer find this cell.
    for (auto& old : buttons_)
        old->removeFromSuperview();
    buttons_ = std::move(buttons);
    // Null entries are dropped, so the indices reported to the delegate count only real buttons.
    std::erase(buttons_, nullptr);
    // A negative width becomes 0.
    buttonWidth_ = std::max(0.0, buttonWidth);
    for (auto& button : buttons_) {
        buttonsView_->addSubview(button);
        // The cell is found through the button's place, so a button never reaches a cell it left.
        button->addAction(ControlEvent::TouchUpInside, [](Control& sender) {
            auto holder = sender.superview();
            auto cell = holder ? cellOf(holder->superview()) : nullptr;
            if (!cell)
                return;
            // The index is looked up at tap time from the current buttons_; a button no longer in
            // the list reports nothing.
            auto it = std::find_if(cell->buttons_.begin(), cell->buttons_.end(),
                                   [&sender](const auto& b) { return b.get() == &sender; });
            auto delegate = cell->delegate_.lock();
            if (it != cell->buttons_.end() && delegate)
                delegate->didTriggerRightUtilityButtonWithIndex(*cell, static_cast<int>(it - cell->buttons_.begin()));
        });
    }
    // With no buttons there is nothing to reveal, so the cell is forced closed.
    if (buttons_.empty())
        setRevealed(0);
    setNeedsLayout();
    layoutIfNeeded();
}

// For example, 3 buttons at 90 points give 270.
double SwipeableTableViewCell::buttonsWidth() const { return buttonWidth_ * double(buttons_.size()); }

SwipeableCellState SwipeableTableViewCell::cellState() const
{
    return revealed_ > 0 ? SwipeableCellState::RightButtonsShown : SwipeableCellState::Center;
}

void SwipeableTableViewCell::showRightUtilityButtonsAnimated(bool) { settle(SwipeableCellState::RightButtonsShown); }

void SwipeableTableViewCell::hideUtilityButtonsAnimated(bool) { settle(SwipeableCellState::Center); }

void SwipeableTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    setRevealed(0);
}

void SwipeableTableViewCell::setRevealed(double width)
{
    revealed_ = std::clamp(width, 0.0, buttonsWidth());
    closeTap_->setEnabled(revealed_ > 0);
    setNeedsLayout();
    layoutIfNeeded();
}

void SwipeableTableViewCell::settle(SwipeableCellState state)
{
    // keep holds the cell while the delegate calls run when the cell is owned by a shared_ptr;
    // otherwise it is null.
    auto keep = weak_from_this().lock();
    if (state == SwipeableCellState::RightButtonsShown && buttons_.empty())
        state = SwipeableCellState::Center;
    auto delegate = delegate_.lock();
    // The delegate can veto opening, and the cell then settles closed.
    if (state == SwipeableCellState::RightButtonsShown && delegate && !delegate->canSwipeToState(*this, state))
        state = SwipeableCellState::Center;
    // The delegate hears the final state before it is applied.
    if (delegate)
        delegate->scrollingToState(*this, state);
    setRevealed(state == SwipeableCellState::RightButtonsShown ? buttonsWidth() : 0);
}

void SwipeableTableViewCell::handlePan(GestureRecognizer& recognizer)
{
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    auto delegate = delegate_.lock();
    switch (pan.state()) {
    case GestureState::Began:
        // The pan measures from the open amount at its start, so grabbing an open cell continues
        // from there.
        panStart_ = revealed_;
        if (delegate && delegate->shouldHideUtilityButtonsOnSwipe(*this))
            hideOtherCells();
        [[fallthrough]];
    case GestureState::Changed: {
        // Dragging left (negative x) reveals more: open at 270 and dragged right by 100, the
        // target is 170.
        double target = panStart_ - pan.translationInView(nullptr).x;
        // While the delegate forbids opening, the drag cannot move the content.
        if (target > 0 && delegate && !delegate->canSwipeToState(*this, SwipeableCellState::RightButtonsShown))
            target = 0;
        setRevealed(target);
        break;
    }
    case GestureState::Ended: {
        double v = pan.velocityInView(nullptr).x;
        // A flick of 500 or more to the left opens and one to the right closes; otherwise the cell
        // opens past half. With 270 total, 136 opens and 135 closes.
        bool open = v <= -kSwipeFlickVelocity || (v < kSwipeFlickVelocity && revealed_ > buttonsWidth() / 2);
        settle(open ? SwipeableCellState::RightButtonsShown : SwipeableCellState::Center);
        break;
    }
    case GestureState::Cancelled:
        // A cancelled pan ignores velocity and uses only the half-way rule.
        settle(revealed_ > buttonsWidth() / 2 ? SwipeableCellState::RightButtonsShown : SwipeableCellState::Center);
        break;
    default:
        break;
    }
}

void SwipeableTableViewCell::hideOtherCells()
{
    // The cell finds other cells only when its direct superview is the table.
    auto table = std::dynamic_pointer_cast<TableView>(superview());
    if (!table)
        return;
    for (const auto& cell : table->visibleCells())
        if (auto other = std::dynamic_pointer_cast<SwipeableTableViewCell>(cell); other && other.get() != this)
            other->hideUtilityButtonsAnimated(false);
}

void SwipeableTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const double w = bounds().width, h = bounds().height, total = buttonsWidth();
    Rect content = contentView()->frame();
    // Offsets the content frame the base layout leaves, moving it left by revealed_.
    contentView()->setFrame(content.offsetBy(-revealed_, 0));
    // The container is pinned to the right edge, as wide as all the buttons together.
    buttonsView_->setFrame({w - total, 0, total, h});
    buttonsView_->setHidden(revealed_ <= 0);
    // Buttons stand left to right in list order inside the container.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({double(i) * buttonWidth_, 0, buttonWidth_, h});
}

} // namespace platform
