/*
 * Builds the city activity row in code and registers two copies of it as one layout bundle, one
 * with the venue label and one without, and routes the like and favourite buttons to the row's
 * delegate. Views sit at fixed offsets within a row of kRowHeight and span the screen width read
 * at build time. The cell holds its delegate weakly, so a tap after the delegate is gone does
 * nothing.
 */
#include "local/FoundActiveCell.h"

#include "core/CellParts.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

// The text column starts after the picture: 10 margin, 120 picture width and a 10 gap.
constexpr double kActiveCellTextLeft = 140;

std::shared_ptr<FoundActiveCell> buildFoundActiveCell(const std::string& identifier, bool withVenue)
{
    // The width is read once per build, e.g. 375 gives a text width of 375 - 140 - 10 = 225.
    const double w = platform::Device::screenSize().width;
    const double h = FoundActiveCell::kRowHeight;
    auto cell = std::make_shared<FoundActiveCell>(platform::TableViewCellStyle::Default, identifier);
    cell->setFrame({0, 0, w, h});
    auto& content = *cell->contentView();
    content.setFrame({0, 0, w, h});

    cell->actImgView = std::make_shared<platform::ImageView>(platform::Rect{10, 10, 120, 90});
    cell->actImgView->setClipsToBounds(true);
    cell->actImgView->setContentMode(platform::ContentMode::AspectFill);
    content.addSubview(cell->actImgView);
    const double textWidth = w - kActiveCellTextLeft - 10;
    cell->actTitleLab = CellParts::addLabel(content, {kActiveCellTextLeft, 10, textWidth, 40}, 15,
                                            platform::Color::rgb255(50, 50, 50), 2);
    // Without the venue, actAddLab stays null and the cost line moves up from 78 to 58, right
    // under the title.
    if (withVenue)
        cell->actAddLab = CellParts::addLabel(content, {kActiveCellTextLeft, 54, textWidth, 18}, 12,
                                              platform::Color::rgb255(150, 150, 150));
    cell->actPerLab = CellParts::addLabel(content, {kActiveCellTextLeft, withVenue ? 78.0 : 58.0, textWidth, 18}, 13,
                                          platform::Color::rgb255(150, 150, 150));

    FoundActiveCell* raw = cell.get();
    auto makeButton = [&content, raw](double x, const char* image, void (FoundActiveCell::*action)()) {
        // The buttons are 30 square at y 105, ending at 135 inside the 140 row; the like button
        // sits at w - 90 and the favourite at w - 45.
        auto button = std::make_shared<platform::Button>(platform::Rect{x, 105, 30, 30});
        button->setImage(platform::Image::named(image));
        button->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(raw, action));
        content.addSubview(button);
        return button;
    };
    cell->thumbButton = makeButton(w - 90, "activeTubImg", &FoundActiveCell::thumbAction);
    cell->collectionButton = makeButton(w - 45, "activeColImg", &FoundActiveCell::collectionAction);

    // A one-point divider lies on the row's last line.
    auto divider = std::make_shared<platform::ImageView>(platform::Rect{0, h - 1, w, 1});
    divider->setImage(platform::Image::named("dividerImg"));
    content.addSubview(divider);
    return cell;
}

platform::LayoutBundle::Objects buildFoundActiveCellLayout()
{
    // The order is part of the layout: index 0 must be WithVenue and index 1 WithoutVenue, as the
    // enum numbers them.
    return {buildFoundActiveCell("Cell", true), buildFoundActiveCell("CellNoVenue", false)};
}

} // namespace

void FoundActiveCell::registerLayout()
{
    // Registering only when absent makes repeated calls harmless.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName,
                                               std::function<platform::LayoutBundle::Objects()>(buildFoundActiveCellLayout));
}

void FoundActiveCell::thumbAction()
{
    // A tap needs both a live delegate and a record; with either missing it does nothing.
    auto owner = delegate.lock();
    if (owner && foundActiveVO)
        owner->ActiveThumbUpActions(foundActiveVO);
}

void FoundActiveCell::collectionAction()
{
    auto owner = delegate.lock();
    if (owner && foundActiveVO)
        owner->ActiveCollectionActions(foundActiveVO);
}
