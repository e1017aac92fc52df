/*
 * Moves one channel tile of the editor between two shared lists, my channels and more channels,
 * and animates every tile to its grid slot. The static helpers turn an index and the screen width
 * into slot frames. setItemName builds the tile with a covering button, an optional delete mark, a
 * long-press recogniser, a pan recogniser that stays detached until sort mode, and an observer of
 * the sort notification. Each move first erases the tile from the list named by locateView, then
 * puts it into topView or bottomView, updates locateView and location, reports through
 * operationBlock and re-lays the grid.
 */
#include "news/ListItem.h"

#include <algorithm>

#include "core/RQAppDelegate.h"
#include "news/DeleteBar.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"

using platform::Color;
using platform::ControlState;
using platform::GestureState;
using platform::Point;
using platform::Rect;

namespace {
// Grey levels as fractions of 255 for the title and the border.
constexpr double kTitleGrey = 111.0 / 255;
constexpr double kBorderGrey = 200.0 / 255;
// Sizes in points; with rows 45 apart and tiles 25 high, 20 points separate the rows.
constexpr double kTileHeight = 25;
constexpr double kColumnGap = 20;
constexpr double kRowPitch = 45;
constexpr double kGridTop = 20;
constexpr double kFirstColumnX = 20;
constexpr double kAnimationDuration = 0.3;
// The first place of my channels belongs to the head channel: a drag never drops a tile there.
constexpr std::size_t kFirstDropPosition = 1;
// The head channel has no delete mark.
constexpr const char* kHeadChannel = "头条";

double screenWidth() { return platform::Device::screenSize().width; }

// Rows before the last one of `count` tiles; integer division truncates toward
// zero, so no tile at all still counts as one row.
int rowsBeforeLast(std::size_t count) { return (static_cast<int>(count) - 1) / 4; }
} // namespace

// Four tiles share what is left after 100 points: the 20-point left margin, three 20-point gaps
// and a 20-point right margin. On a 375-point screen each tile is (375 - 100) / 4 = 68.75 wide.
double ListItem::tileWidth() { return (screenWidth() - 100) / 4; }

// On that screen index 5 is column 1, row 1: x = 20 + 1 * (68.75 + 20) = 108.75, y = 20 + 45 = 65.
Rect ListItem::topSlot(std::size_t index)
{
    double tw = tileWidth();
    return {kFirstColumnX + static_cast<double>(index % 4) * (tw + kColumnGap),
            kGridTop + static_cast<double>(index / 4) * kRowPitch, tw, kTileHeight};
}

// More channels start 50 points under the header top, which is 20 under the 30-point header. With
// six tiles of mine the header top is 110, so bottom index 0 sits at y 160.
Rect ListItem::bottomSlot(std::size_t index, std::size_t topCount)
{
    double tw = tileWidth();
    return {kFirstColumnX + static_cast<double>(index % 4) * (tw + kColumnGap),
            headerTop(topCount) + 50 + static_cast<double>(index / 4) * kRowPitch, tw, kTileHeight};
}

// 65 is kGridTop plus one row pitch, the line under the last row of my channels: up to four tiles
// of mine give 65, five to eight give 110.
double ListItem::headerTop(std::size_t topCount) { return rowsBeforeLast(topCount) * kRowPitch + 65; }

double ListItem::TopViewMaxY() const
{
    // An expired list counts as empty, which gives 65.
    auto top = topView.lock();
    return headerTop(top ? top->size() : 0);
}

void ListItem::setItemName(const std::string& name)
{
    itemName_ = name;
    setTitle(name);
    setTitleColor(Color::white(kTitleGrey), ControlState::Normal);
    titleLabel()->setFont(platform::Font::system(13));
    setCornerRadius(4);
    setBorderColor(Color::white(kBorderGrey));
    setBorderWidth(0.5);
    setBackgroundColor(Color::white());
    // The tile's own tap; the lambda captures nothing and reaches the tile through the sender.
    addAction(platform::ControlEvent::TouchUpInside,
              [](platform::Control& sender) { static_cast<ListItem&>(sender).operationWithoutHidBtn(); });

    // Made here but added only by attachPan, so a tile cannot be dragged until sort mode.
    panGesture = std::make_shared<platform::PanGestureRecognizer>([](platform::GestureRecognizer& r) {
        // A drag that dropped the tile into more channels took the recogniser
        // off; the rest of that touch sequence no longer concerns the tile.
        if (auto tile = std::dynamic_pointer_cast<ListItem>(r.view()))
            tile->panGestureAction(static_cast<platform::PanGestureRecognizer&>(r));
    });
    // Neither recogniser lambda captures the tile, so the recognisers hold no reference to it.
    longPressGesture = std::make_shared<platform::LongPressGestureRecognizer>([](platform::GestureRecognizer& r) {
        if (auto tile = std::dynamic_pointer_cast<ListItem>(r.view()))
            tile->longPressGestureAction(static_cast<platform::LongPressGestureRecognizer&>(r));
    });
    // The press must last one second and may wander up to 20 points.
    longPressGesture->setMinimumPressDuration(1.0);
    longPressGesture->setAllowableMovement(20);
    addGestureRecognizer(longPressGesture);

    // Without a delete mark deleBtn stays null; every use of it below checks for that.
    if (name != kHeadChannel) {
        // A 12-point disc over the top-left corner; radius 6 makes it round, and with interaction
        // off its touches go to the tile.
        deleBtn = std::make_shared<platform::Button>(Rect{-4, -4, 12, 12});
        deleBtn->setUserInteractionEnabled(false);
        deleBtn->setImage(platform::Image::named("delete"));
        deleBtn->setCornerRadius(6);
        deleBtn->setBackgroundColor(Color::white(kTitleGrey));
        deleBtn->setHidden(true);
        addSubview(deleBtn);
    }

    // Covers the whole tile; its action finds the tile as its superview.
    hiddenButton = std::make_shared<platform::Button>(bounds());
    hiddenButton->addAction(platform::ControlEvent::TouchUpInside, [](platform::Control& sender) {
        if (auto tile = std::dynamic_pointer_cast<ListItem>(sender.superview()))
            tile->operationWithHidBtn();
    });
    addSubview(hiddenButton);

    // Each notification flips this tile between the two modes through sortButtonAction.
    sortObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        DeleteBar::kSortNotification, platform::weakCall(this, &ListItem::sortButtonAction));
}

// Normal-mode tap. A tile of mine is picked: its title takes the theme colour and the report
// carries position 0. A tile of more channels joins the end of my channels.
void ListItem::operationWithHidBtn()
{
    if (isInTop()) {
        setTitleColor(RQAppDelegate::getChooseColor(), ControlState::Normal);
        report(ChannelOperationCode::Picked, 0);
        animationForWholeView();
    } else {
        changeFromBottomToTop();
    }
}

// Sort-mode tap. A tile of mine goes to the head of more channels. A tile of more channels first
// gets its delete mark and pan recogniser, as tiles of mine are draggable in sort mode, then joins
// the end of my channels.
void ListItem::operationWithoutHidBtn()
{
    if (isInTop()) {
        changeFromTopToBottom();
    } else {
        setDeleteMarkHidden(false);
        attachPan();
        changeFromBottomToTop();
    }
}

void ListItem::longPressGestureAction(platform::LongPressGestureRecognizer&)
{
    // Only normal mode starts sort mode; the reports that follow the first
    // find the covering button already hidden.
    if (!hiddenButton || hiddenButton->isHidden())
        return;
    // The copy keeps the callable alive even if the block replaces longpressBlock.
    if (longpressBlock) {
        auto block = longpressBlock;
        block();
    }
    // Only a tile of mine becomes draggable.
    if (isInTop())
        attachPan();
}

void ListItem::panGestureAction(platform::PanGestureRecognizer& recognizer)
{
    auto panel = superview();
    auto top = topView.lock();
    if (!panel || !top)
        return;
    // Keeps the tile alive while leaveSection erases the list's reference to it.
    auto self = std::static_pointer_cast<ListItem>(shared_from_this());

    const auto& siblings = panel->subviews();
    // Swapping with the last subview draws the dragged tile above its siblings.
    auto at = std::find(siblings.begin(), siblings.end(), self);
    if (at != siblings.end())
        panel->exchangeSubviews(static_cast<std::size_t>(at - siblings.begin()), siblings.size() - 1);

    Point moved = recognizer.translationInView(panel.get());
    Point c{center().x + moved.x, center().y + moved.y};
    setCenter(c);
    // Resetting the translation makes each report carry only the movement since the previous one.
    recognizer.setTranslation({0, 0}, panel.get());

    switch (recognizer.state()) {
    case GestureState::Began:
        // Grows the tile by 2 points on every side, from 68.75 by 25 to 72.75 by 29, until Ended
        // lays it back into a slot.
        setFrame(frame().insetBy(-2, -2));
        break;
    case GestureState::Changed: {
        // The top of the first row of more channels, the same line bottomSlot uses.
        double dropLine = TopViewMaxY() + 50;
        if (whetherInAreaWithArray(*top, c)) {
            double tw = tileWidth();
            // Column 0 reaches to tw + 40, the end of the first tile plus its gap; beyond that
            // each tw + 20 adds a column. With tw 68.75, x 150 gives (150 - 108.75) / 88.75 + 1 =
            // 1.46, truncated to 1.
            std::size_t column = c.x <= tw + 40 ? 0 : static_cast<std::size_t>((c.x - tw - 40) / (tw + kColumnGap) + 1);
            // The start of the row, counted in places: y 80 gives (80 - 65) / 45 + 1 = 1.33,
            // truncated to 1, times 4 is place 4; with column 1 the target is 5.
            std::size_t row = c.y <= 65 ? 0 : 4 * static_cast<std::size_t>((c.y - 65) / kRowPitch + 1);
            std::size_t target = std::max(row + column, kFirstDropPosition);
            // Leaving first makes the target count the list without this tile, which the clamp
            // below relies on.
            leaveSection();
            // Past the last tile of my channels is the last place, never beyond.
            target = std::min(target, top->size());
            top->insert(top->begin() + static_cast<std::ptrdiff_t>(target), self);
            locateView = top;
            // The other tiles move aside while this one stays under the finger.
            animationForTopView();
            report(ChannelOperationCode::MovedTo, static_cast<int>(target));
        } else if (c.y < dropLine) {
            leaveSection();
            top->push_back(self);
            locateView = top;
            animationForTopView();
            report(ChannelOperationCode::MovedToEnd, 0);
        } else if (c.y > dropLine) {
            changeFromTopToBottom();
        }
        break;
    }
    case GestureState::Ended:
        // Lays every tile into its slot, this one included at its normal size.
        animationForWholeView();
        break;
    default:
        break;
    }
}

// Flips the delete mark of a tile of mine and the covering button together, so both follow the
// mode. The pan recogniser is always taken off, and put back only when the covering button is now
// hidden and the tile is mine.
void ListItem::sortButtonAction()
{
    if (isInTop() && deleBtn)
        setDeleteMarkHidden(!deleBtn->isHidden());
    hiddenButton->setHidden(!hiddenButton->isHidden());
    detachPan();
    if (hiddenButton->isHidden() && isInTop())
        attachPan();
}

// leaveSection reads locateView, so it must run before locateView is reassigned. The tile goes to
// place 0 of more channels, hides its mark and stops dragging.
void ListItem::changeFromTopToBottom()
{
    auto bottom = bottomView.lock();
    if (!bottom)
        return;
    auto self = std::static_pointer_cast<ListItem>(shared_from_this());
    leaveSection();
    bottom->insert(bottom->begin(), self);
    locateView = bottom;
    location = 1;
    setDeleteMarkHidden(true);
    detachPan();
    report(ChannelOperationCode::Removed, 0);
    animationForWholeView();
}

// Same order as changeFromTopToBottom; the tile is appended to my channels and keeps its mark and
// pan state.
void ListItem::changeFromBottomToTop()
{
    auto top = topView.lock();
    if (!top)
        return;
    auto self = std::static_pointer_cast<ListItem>(shared_from_this());
    leaveSection();
    top->push_back(self);
    locateView = top;
    location = 0;
    report(ChannelOperationCode::Added, 0);
    animationForWholeView();
}

// Tests the point against the rectangle of full rows and the partial last row. With six tiles the
// last row holds 2 and lastRowTop = 1 * 45 + 20 = 65. Full rows take 0 < y <= 65 across the
// screen; the last row takes 65 < y <= 110 with x <= 2 * 88.75 + 20 = 197.5 on a 375-point screen.
bool ListItem::whetherInAreaWithArray(const ListItems& array, Point point) const
{
    std::size_t count = array.size();
    // A count that is a multiple of four, zero included, gives a last row of four.
    double lastRowCount = count % 4 == 0 ? 4 : static_cast<double>(count % 4);
    double lastRowTop = rowsBeforeLast(count) * kRowPitch + kGridTop;
    bool inFullRows = point.y > 0 && point.x <= screenWidth() && point.y <= lastRowTop;
    bool inLastRow = point.x <= lastRowCount * (tileWidth() + kColumnGap) + kFirstColumnX && point.y > lastRowTop &&
                     point.y <= lastRowTop + kRowPitch;
    return point.x > 0 && (inFullRows || inLastRow);
}

void ListItem::animationForTopView()
{
    auto top = topView.lock();
    if (!top)
        return;
    for (std::size_t i = 0; i < top->size(); ++i)
        if ((*top)[i].get() != this)
            animationWithView((*top)[i], topSlot(i));
}

void ListItem::animationForWholeView()
{
    auto top = topView.lock();
    auto bottom = bottomView.lock();
    if (!top || !bottom)
        return;
    for (std::size_t i = 0; i < top->size(); ++i)
        animationWithView((*top)[i], topSlot(i));
    for (std::size_t j = 0; j < bottom->size(); ++j)
        animationWithView((*bottom)[j], bottomSlot(j, top->size()));
    // The header sits at headerTop, full width and kHeaderHeight high.
    if (hitTextLabel)
        animationWithView(hitTextLabel, {0, headerTop(top->size()), screenWidth(), kHeaderHeight});
}

void ListItem::animationWithView(const std::shared_ptr<View>& view, const Rect& frame)
{
    platform::AnimationOptions options;
    options.layoutSubviews = true;
    // 0.3 s with no delay.
    View::animate(kAnimationDuration, 0, options, [&view, &frame] { view->setFrame(frame); });
}

void ListItem::report(ChannelOperationCode code, int position)
{
    if (!operationBlock)
        return;
    // Keeps the tile alive while the block runs, in case the block drops the tile from the panel.
    auto keep = shared_from_this();
    auto block = operationBlock;
    block(code, itemName_, position);
}

void ListItem::leaveSection()
{
    auto list = locateView.lock();
    if (!list)
        return;
    // Removes every entry for this tile; nothing happens when the tile has no section yet.
    list->erase(std::remove_if(list->begin(), list->end(), [this](const auto& tile) { return tile.get() == this; }),
                list->end());
}

void ListItem::attachPan()
{
    // Null until setItemName has run.
    if (panGesture)
        addGestureRecognizer(panGesture);
}

void ListItem::detachPan()
{
    if (panGesture)
        removeGestureRecognizer(panGesture);
}

void ListItem::setDeleteMarkHidden(bool hidden)
{
    if (deleBtn)
        deleBtn->setHidden(hidden);
}
