#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "news/ChannelOperationCode.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"

namespace platform {
class LongPressGestureRecognizer;
class PanGestureRecognizer;
} // namespace platform

class ListItem;
// The tiles of one section of the channel editor, in order; one list object is
// shared by the panel and every tile.
using ListItems = std::vector<std::shared_ptr<ListItem>>;

// One channel tile of the channel editor. A tile is in my channels (location 0)
// or in more channels (location 1); it moves between them by taps and by
// dragging, and tells the channel bar every change at once through its
// operation block.
//
// Normal mode: a covering button takes the taps (pick a channel of mine, add
// one of more), no delete marks, no dragging. Sort mode: the tile itself takes
// the taps (move to the other section), tiles of mine show their delete mark
// and can be dragged. Every switch comes as the "sortBtnAction" notification.
class ListItem : public platform::Button {
public:
    using OperationBlock = std::function<void(ChannelOperationCode code, const std::string& name, int position)>;

    using Button::Button;
    std::string className() const override { return "ListItem"; }

    // Grid of the editor, in points from the screen width: four columns of
    // tiles 25 points high, rows 45 points apart, the section header between
    // my channels and more channels.
    static double tileWidth();
    static platform::Rect topSlot(std::size_t index);
    static platform::Rect bottomSlot(std::size_t index, std::size_t topCount);
    static double headerTop(std::size_t topCount);
    static constexpr double kHeaderHeight = 30;

    // Setting the name builds the tile; set it once, right after making it.
    void setItemName(const std::string& name);
    const std::string& itemName() const { return itemName_; }

    // The header top for the current number of my channels.
    double TopViewMaxY() const;

    void operationWithHidBtn();
    void operationWithoutHidBtn();
    void longPressGestureAction(platform::LongPressGestureRecognizer& recognizer);
    void panGestureAction(platform::PanGestureRecognizer& recognizer);
    void sortButtonAction();
    void changeFromTopToBottom();
    void changeFromBottomToTop();
    // Whether `point` (in the panel) lies over the tiles of `array` laid out as my channels.
    bool whetherInAreaWithArray(const ListItems& array, platform::Point point) const;
    // Every tile of my channels but this one to its slot.
    void animationForTopView();
    // Every tile of both sections, this one included, and the header to their places.
    void animationForWholeView();
    void animationWithView(const std::shared_ptr<platform::View>& view, const platform::Rect& frame);

    int location = 0;
    std::shared_ptr<platform::View> hitTextLabel;
    std::shared_ptr<platform::Button> deleBtn;
    std::shared_ptr<platform::Button> hiddenButton;
    std::shared_ptr<platform::PanGestureRecognizer> panGesture;
    std::shared_ptr<platform::LongPressGestureRecognizer> longPressGesture;
    std::function<void()> longpressBlock;
    OperationBlock operationBlock;
    // The panel owns the section lists; a tile only refers to them.
    std::weak_ptr<ListItems> locateView;
    std::weak_ptr<ListItems> topView;
    std::weak_ptr<ListItems> bottomView;

private:
    void report(ChannelOperationCode code, int position);
    void leaveSection();
    void attachPan();
    void detachPan();
    void setDeleteMarkHidden(bool hidden);
    bool isInTop() const { return location == 0; }

    std::string itemName_;
    platform::ObserverToken sortObserver_;
};
