/*
 * Builds the hot-activities block: initWithFrame stores the activity list and then lays out a card
 * with a header and one tappable row per activity. Each row's tag is kFirstRowTag plus its index,
 * and getFoundActiveDetails turns a tapped row's tag back into that index to hand the activity to
 * the delegate, which is held weakly.
 */
#include "local/FoundPopActiveView.h"

#include "core/CellParts.h"
#include "local/FoundBlockParts.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kPopActiveRowHeight = 85;

} // namespace

std::shared_ptr<FoundPopActiveView> FoundPopActiveView::initWithFrame(
    const platform::Rect& frame, const std::vector<std::shared_ptr<FoundActiveVO>>& activities)
{
    auto block = std::make_shared<FoundPopActiveView>(frame);
    // The list must be set before layOut, which reads it to build the rows.
    block->listActiveArray_ = activities;
    block->layOut();
    return block;
}

void FoundPopActiveView::layOut()
{
    auto card = FoundBlockParts::addCard(*this);
    FoundBlockParts::addHeader(*card, "热门活动");
    const double width = card->frame().width;
    for (std::size_t i = 0; i < listActiveArray_.size(); ++i) {
        const FoundActiveVO& activity = *listActiveArray_[i];
        // Rows stack 30 points below the card's top, each kPopActiveRowHeight tall: the third row
        // (i = 2) starts at 30 + 85 × 2 = 200.
        auto row = std::make_shared<platform::Button>(
            platform::Rect{0, 30 + kPopActiveRowHeight * static_cast<double>(i), width, kPopActiveRowHeight});
        // The tag is the only link from a tapped row back to its activity; getFoundActiveDetails
        // subtracts the same kFirstRowTag.
        row->setTag(kFirstRowTag + static_cast<int>(i));
        row->addAction(platform::ControlEvent::TouchUpInside,
                       platform::weakCall(this, &FoundPopActiveView::getFoundActiveDetails));
        auto picture = std::make_shared<platform::ImageView>(platform::Rect{10, 10, 92, 65});
        FoundBlockParts::loadPicture(picture, activity.ActiveImgUrl);
        row->addSubview(picture);
        const double textWidth = width - 122;
        CellParts::addLabel(*row, {112, 10, textWidth, 21}, 15, FoundBlockParts::grey(105))->setText(activity.ActiveTitle);
        // The middle label sits at 85 / 2 − 11 = 31.5, between the title at 10 and the venue line.
        CellParts::addLabel(*row, {112, kPopActiveRowHeight / 2 - 11, textWidth, 21}, 12, FoundBlockParts::grey(150))
            ->setText(activity.ActiveDes);
        // The picture ends at 10 + 65 = 75, so this label starts at 54 and its bottom lines up
        // with the picture's.
        CellParts::addLabel(*row, {112, picture->frame().maxY() - 21, textWidth, 21}, 12, FoundBlockParts::grey(150))
            ->setText(activity.ActiveAdd);
        // The divider takes the row's last point (y = 84 of 85), inset 10 on each side.
        auto divider = std::make_shared<platform::ImageView>(platform::Rect{10, 84, width - 20, 1});
        divider->setImage(platform::Image::named("dividerImg"));
        row->addSubview(divider);
        card->addSubview(row);
    }
}

void FoundPopActiveView::getFoundActiveDetails(const platform::Control& row)
{
    const int index = row.tag() - kFirstRowTag;
    // A tag outside the list, such as 99 or 100 plus the list's size, is ignored.
    if (index < 0 || index >= static_cast<int>(listActiveArray_.size()))
        return;
    auto activity = listActiveArray_[static_cast<std::size_t>(index)];
    // Without a live delegate the tap does nothing.
    if (auto target = delegate())
        target->fountActiveActions(activity);
}
