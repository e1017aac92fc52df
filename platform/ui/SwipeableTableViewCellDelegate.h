#pragma once

namespace platform {

class SwipeableTableViewCell;

enum class SwipeableCellState { Center, RightButtonsShown };

// What a swipeable cell tells and asks its owner; every method has a default.
class SwipeableTableViewCellDelegate {
public:
    virtual ~SwipeableTableViewCellDelegate() = default;

    // A right utility button was tapped; index 0 is the leftmost. The buttons stay
    // out until the owner hides them.
    virtual void didTriggerRightUtilityButtonWithIndex(SwipeableTableViewCell& cell, int index)
    {
        (void)cell;
        (void)index;
    }
    // Whether the other cells of the table close their buttons when this one is swiped.
    virtual bool shouldHideUtilityButtonsOnSwipe(SwipeableTableViewCell& cell)
    {
        (void)cell;
        return false;
    }
    virtual bool canSwipeToState(SwipeableTableViewCell& cell, SwipeableCellState state)
    {
        (void)cell;
        (void)state;
        return true;
    }
    // The cell is about to settle in this state.
    virtual void scrollingToState(SwipeableTableViewCell& cell, SwipeableCellState state)
    {
        (void)cell;
        (void)state;
    }
};

} // namespace platform
