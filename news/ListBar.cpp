/*
 * Keeps a row of title buttons laid out left to right from kFirstButtonX, each kButtonSpacing
 * after the last, with maxWidth_ holding the next free x. btnLists_ and visibleItemList_ match
 * index for index, and every lookup goes through positionOf, which checks both. A selection
 * recolours the buttons, reports the change, slides the slider under the chosen button and then
 * scrolls it into view. Editor changes arrive through operationFromBlock as select, move, remove
 * or append; moves and removals lay the row out again with resetFrame.
 */
#include "news/ListBar.h"

#include <algorithm>
#include <limits>

#include "core/RQAppDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

using platform::Button;
using platform::Color;
using platform::ControlState;
using platform::Rect;

namespace {
constexpr double kBarGrey = 238.0 / 255;
constexpr double kTrailingInset = 50;
constexpr double kSelectionDuration = 0.3;
} // namespace

void ListBar::setVisibleItemList(std::shared_ptr<std::vector<std::string>> list)
{
    // A null list counts as an empty one, so visibleItemList_ is never null after this call.
    if (!list)
        list = std::make_shared<std::vector<std::string>>();
    visibleItemList_ = std::move(list);
    // Later calls only swap the list; the buttons stay as first built.
    if (btnBackView_)
        return;

    // The slider goes in first so that it lies under the buttons. The first
    // title's slider is 10 points wider on each side; an empty bar keeps it
    // hidden until a title arrives.
    double h = barHeight();
    btnBackView_ = std::make_shared<platform::View>();
    double firstWidth = visibleItemList_->empty() ? 0 : titleWidth(visibleItemList_->front());
    // The slider starts at x 10 with the first title's width plus 20; a 40-point title gives a
    // 60-point slider, centred in the bar's height.
    btnBackView_->setFrame({10, (h - kSliderHeight) / 2, firstWidth + 20, kSliderHeight});
    btnBackView_->setHidden(visibleItemList_->empty());
    btnBackView_->setBackgroundColor(RQAppDelegate::getChooseColor());
    btnBackView_->setCornerRadius(5);
    addSubview(btnBackView_);

    maxWidth_ = kFirstButtonX;
    setBackgroundColor(Color::white(kBarGrey));
    setContentInset({0, 0, 0, kTrailingInset});
    setShowsHorizontalScrollIndicator(false);
    for (const auto& title : *visibleItemList_)
        makeItemWithTitle(title);
    // Unlike makeItemWithTitle, the build adds the trailing inset to the content width.
    setContentSize({maxWidth_ + kTrailingInset, h});
}

void ListBar::makeItemWithTitle(const std::string& title)
{
    double w = titleWidth(title);
    double h = barHeight();
    Color theme = RQAppDelegate::getChooseColor();
    // Each button starts at maxWidth_: with a first title 56 points wide at x 20, the next button
    // starts at 20 + 56 + 30 = 106.
    auto button = std::make_shared<Button>(Rect{maxWidth_, 0, w, h});
    button->titleLabel()->setFont(platform::Font::system(kTitleFontSize));
    button->setTitle(title);
    button->setTitleColor(theme, ControlState::Normal);
    button->setTitleColor(theme, ControlState::Highlighted);
    button->setTitleColor(Color::white(), ControlState::Selected);
    button->addAction(platform::ControlEvent::TouchUpInside, [](platform::Control& sender) {
        if (auto bar = std::dynamic_pointer_cast<ListBar>(sender.superview()))
            bar->ItemButtonAction(std::static_pointer_cast<Button>(sender.shared_from_this()));
    });
    maxWidth_ += w + kButtonSpacing;
    btnLists_.push_back(button);
    addSubview(button);
    // The first button made while nothing is selected is marked but not reported. During the first
    // build the slider is already shown, so it keeps its starting frame; it is moved only when it
    // was hidden because the bar was empty.
    if (!btnSeclect_) {
        markSelected(button);
        if (btnBackView_ && btnBackView_->isHidden()) {
            placeSliderUnder(*button);
            btnBackView_->setHidden(false);
        }
    }
    setContentSize({maxWidth_, h});
}

void ListBar::ItemButtonAction(const std::shared_ptr<Button>& button)
{
    // Taps on the selected button and on buttons no longer in the row change nothing.
    if (!button || button == btnSeclect_ || !positionOf(*button))
        return;
    // The hooks below may drop the owner's last reference to the bar.
    auto keep = shared_from_this();
    markSelected(button);
    reportSelection(*button);

    std::weak_ptr<View> weakBar = weak_from_this();
    std::weak_ptr<Button> weakButton = button;
    // Over 0.3 s the slider slides under the button. The completion first checks through weak
    // pointers that the bar and button still exist and that the button is still in the row, and
    // only then scrolls.
    View::animate(kSelectionDuration, [this, &button] { placeSliderUnder(*button); },
                  [weakBar, weakButton](bool) {
                      auto bar = std::static_pointer_cast<ListBar>(weakBar.lock());
                      auto b = weakButton.lock();
                      if (bar && b && bar->positionOf(*b))
                          bar->scrollToShow(*b);
                  });
}

void ListBar::itemClickByScrollerWithIndex(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= btnLists_.size())
        return;
    ItemButtonAction(btnLists_[static_cast<std::size_t>(index)]);
}

Rect ListBar::calculateSizeWithFont(int fontSize, const std::string& text) const
{
    // The widest float as the limit keeps the text on one line.
    platform::Size size = platform::TextMeasure::size(text, platform::Font::system(fontSize),
                                                      std::numeric_limits<float>::max());
    return {0, 0, size.width, std::min(size.height, barHeight())};
}

int ListBar::findIndexOfListsWithTitile(const std::string& title) const
{
    // A missing title and the first title both give 0.
    return static_cast<int>(positionOf(title).value_or(0));
}

void ListBar::removeItemWithTitle(const std::string& title)
{
    auto p = positionOf(title);
    if (!p)
        return;
    // The shared_ptr is copied before the erase so that the comparison with btnSeclect_ below
    // still sees the button.
    auto button = btnLists_[*p];
    button->removeFromSuperview();
    btnLists_.erase(btnLists_.begin() + static_cast<std::ptrdiff_t>(*p));
    // This also erases from the owner's list, which the bar shares.
    visibleItemList_->erase(visibleItemList_->begin() + static_cast<std::ptrdiff_t>(*p));
    if (button != btnSeclect_)
        return;
    // Cleared before the new selection, so markSelected does not recolour the removed button; the
    // first remaining button is then selected and reported.
    btnSeclect_.reset();
    if (btnLists_.empty()) {
        btnBackView_->setHidden(true);
        return;
    }
    ItemButtonAction(btnLists_.front());
}

void ListBar::switchPositionWithItemName(const std::string& title, int index)
{
    auto p = positionOf(title);
    if (!p)
        return;
    auto button = btnLists_[*p];
    std::string name = (*visibleItemList_)[*p];
    btnLists_.erase(btnLists_.begin() + static_cast<std::ptrdiff_t>(*p));
    visibleItemList_->erase(visibleItemList_->begin() + static_cast<std::ptrdiff_t>(*p));
    // After the erase the index is clamped to 0 … size: with four buttons left, 9 inserts at the
    // end and -3 at the front.
    auto to = static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(index, 0)), 0, btnLists_.size()));
    btnLists_.insert(btnLists_.begin() + to, button);
    visibleItemList_->insert(visibleItemList_->begin() + to, name);
    // The selection stays on the same button, and the slider follows it in resetFrame.
    resetFrame();
}

void ListBar::resetFrame()
{
    double h = barHeight();
    maxWidth_ = kFirstButtonX;
    platform::AnimationOptions options;
    options.layoutSubviews = true;
    // Widths are measured again from each button's current title, and x restarts at kFirstButtonX.
    View::animate(0.001, 0, options, [this, h] {
        for (const auto& button : btnLists_) {
            double w = titleWidth(button->titleLabel()->text());
            button->setFrame({maxWidth_, 0, w, h});
            maxWidth_ += w + kButtonSpacing;
        }
        // The selected title is white: the slider has to stay under it or the
        // title would vanish against the grey bar.
        if (btnSeclect_)
            placeSliderUnder(*btnSeclect_);
    });
    setContentSize({maxWidth_, h});
}

void ListBar::operationFromBlock(ChannelOperationCode code, const std::string& item, int index)
{
    if (!visibleItemList_)
        return;
    switch (code) {
    case ChannelOperationCode::Picked:
        // arrowChange runs even when the title is not in the bar; it is copied before the call, so
        // reassigning it during the call is harmless.
        if (auto p = positionOf(item))
            ItemButtonAction(btnLists_[*p]);
        if (arrowChange) {
            auto hook = arrowChange;
            hook();
        }
        break;
    case ChannelOperationCode::MovedTo:
        switchPositionWithItemName(item, index);
        break;
    case ChannelOperationCode::MovedToEnd:
        // size - 1 lands at the end: with five buttons the index is 4, four remain after the
        // erase, and inserting at 4 appends.
        switchPositionWithItemName(item, static_cast<int>(btnLists_.size()) - 1);
        break;
    case ChannelOperationCode::Removed:
        // Removal and layout happen only for a title the bar holds.
        if (!positionOf(item))
            break;
        removeItemWithTitle(item);
        resetFrame();
        break;
    case ChannelOperationCode::Added: {
        bool hadSelection = btnSeclect_ != nullptr;
        visibleItemList_->push_back(item);
        makeItemWithTitle(item);
        // A bar that had lost its last title selects the first one to come
        // back, and its owner has to hear of it to show that channel.
        if (!hadSelection && btnSeclect_)
            reportSelection(*btnSeclect_);
        break;
    }
    default:
        break;
    }
}

std::optional<std::size_t> ListBar::positionOf(const std::string& title) const
{
    if (!visibleItemList_)
        return std::nullopt;
    auto it = std::find(visibleItemList_->begin(), visibleItemList_->end(), title);
    // When the title is missing, p equals the list's size and is turned away by the check below.
    auto p = static_cast<std::size_t>(it - visibleItemList_->begin());
    // Titles and buttons stay in step; a list the owner changed behind the
    // bar's back must not lead to a button that does not exist.
    if (it == visibleItemList_->end() || p >= btnLists_.size())
        return std::nullopt;
    return p;
}

std::optional<std::size_t> ListBar::positionOf(const Button& button) const
{
    // Matches by identity, so buttons with equal titles are told apart.
    for (std::size_t i = 0; i < btnLists_.size(); ++i)
        if (btnLists_[i].get() == &button)
            return i;
    return std::nullopt;
}

double ListBar::titleWidth(const std::string& title) const
{
    return calculateSizeWithFont(static_cast<int>(kTitleFontSize), title).width;
}

void ListBar::markSelected(const std::shared_ptr<Button>& button)
{
    // The old selection's normal title colour goes back to the theme colour; the selected one
    // shows white over the slider.
    if (btnSeclect_)
        btnSeclect_->setTitleColor(RQAppDelegate::getChooseColor(), ControlState::Normal);
    button->setTitleColor(Color::white(), ControlState::Normal);
    btnSeclect_ = button;
}

void ListBar::reportSelection(const Button& button)
{
    // Without the hook, the notification is not posted either.
    if (!listBarItemClickBlock)
        return;
    // The button's own position, not that of the first title like its text:
    // with two channels of one name, a tap on the second loads the second's
    // page rather than the first's.
    auto position = positionOf(button);
    if (!position)
        return;
    int index = static_cast<int>(*position);
    std::string title = button.titleLabel()->text();
    platform::NotificationCenter::defaultCenter().post(
        kSelectionNotification,
        Selection{std::static_pointer_cast<ListBar>(shared_from_this()), std::to_string(index)});
    // Copied so the call survives the hook being reassigned during it.
    auto block = listBarItemClickBlock;
    if (block)
        block(title, index);
}

void ListBar::placeSliderUnder(const Button& button)
{
    Rect f = button.frame();
    // The slider extends 7.5 points past each side: a button at x 106 that is 56 wide gets a
    // slider from 98.5 that is 71 wide.
    btnBackView_->setFrame({f.x - 7.5, (barHeight() - kSliderHeight) / 2, f.width + 15, kSliderHeight});
}

void ListBar::scrollToShow(const Button& button)
{
    double xb = button.frame().x;
    double contentWidth = contentSize().width;
    double screenWidth = platform::Device::screenSize().width;
    double x = 0;
    // With a 375-point screen and 1000 points of content, a button at 850 asks for 650, a button
    // at 300 asks for 100, and a button at 100 asks for 0.
    if (xb >= contentWidth - 200)
        x = contentWidth - 350;
    else if (xb >= screenWidth - 150)
        x = xb - 200;
    // Near either end the rule asks for offsets outside the content; the bar
    // stops at its edges instead.
    x = std::clamp(x, minimumOffset().x, maximumOffset().x);
    setContentOffset({x, 0}, true);
}
