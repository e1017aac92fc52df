#pragma once

#include <memory>
#include <vector>

#include "platform/ui/SwipeableTableViewCellDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

class Button;
class GestureRecognizer;
class PanGestureRecognizer;
class TapGestureRecognizer;

// A table cell with utility buttons behind its right edge. A pan to the left
// moves the content aside and reveals them; on release the cell settles open
// when more than half of the buttons show (or on a quick flick to the left) and
// closed otherwise. A tap on the content of an open cell closes it; a tap on a
// button tells the delegate its index. A cell without buttons does not swipe,
// so vertical and horizontal drags go on to the table.
class SwipeableTableViewCell : public TableViewCell {
public:
    static constexpr double kDefaultButtonWidth = 90;

    explicit SwipeableTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                    std::string reuseIdentifier = {});
    std::string className() const override { return "SwipeableTableViewCell"; }

    void setDelegate(std::weak_ptr<SwipeableTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SwipeableTableViewCellDelegate> delegate() const { return delegate_.lock(); }

    const std::vector<std::shared_ptr<Button>>& rightUtilityButtons() const { return buttons_; }
    // The buttons stand side by side in the given order, each `buttonWidth` wide.
    void setRightUtilityButtons(std::vector<std::shared_ptr<Button>> buttons, double buttonWidth = kDefaultButtonWidth);

    SwipeableCellState cellState() const;
    // How far the content is moved aside, in points.
    double revealedWidth() const { return revealed_; }
    // The cell settles at once; `animated` is kept for the callers' sake.
    void showRightUtilityButtonsAnimated(bool animated);
    void hideUtilityButtonsAnimated(bool animated);

    // A reused cell starts closed.
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    double buttonsWidth() const;
    void setRevealed(double width);
    void settle(SwipeableCellState state);
    void handlePan(GestureRecognizer& recognizer);
    void hideOtherCells();

    std::weak_ptr<SwipeableTableViewCellDelegate> delegate_;
    std::vector<std::shared_ptr<Button>> buttons_;
    double buttonWidth_ = kDefaultButtonWidth;
    std::shared_ptr<View> buttonsView_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<TapGestureRecognizer> closeTap_;
    double revealed_ = 0;
    double panStart_ = 0;
};

} // namespace platform
