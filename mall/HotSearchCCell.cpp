/*
 * Builds the hot-word cell from its layout, or a bare cell with a button when the layout gives
 * none, and keeps the button over the whole cell without touches, so a tap reaches the grid's
 * item.
 */
#include "mall/HotSearchCCell.h"

#include "mall/MallLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

// The layout: a rounded button with dark 13-point text over the whole cell.
platform::LayoutBundle::Objects buildHotSearchItemLayout()
{
    auto cell = std::make_shared<HotSearchCCell>(platform::Rect{});
    cell->displayButton = std::make_shared<platform::Button>();
    cell->displayButton->setTitleColor(platform::Color::rgb255(50, 50, 50));
    cell->displayButton->titleLabel()->setFont(platform::Font::system(13));
    cell->displayButton->setCornerRadius(3);
    cell->contentView()->addSubview(cell->displayButton);
    return {cell};
}

} // namespace

std::shared_ptr<HotSearchCCell> HotSearchCCell::loadFromLayout()
{
    auto cell = MallLayout::load<HotSearchCCell>(kLayoutName, buildHotSearchItemLayout);
    if (cell)
        return cell;
    // Without a layout cell the grid still gets a button to title, only without the colour, font
    // and rounding set above.
    cell = std::make_shared<HotSearchCCell>(platform::Rect{});
    cell->displayButton = std::make_shared<platform::Button>();
    return cell;
}

void HotSearchCCell::awakeFromNib()
{
    BaseCollectionViewCell::awakeFromNib();
    displayButton->setUserInteractionEnabled(false);
}

void HotSearchCCell::layoutSubviews()
{
    BaseCollectionViewCell::layoutSubviews();
    // Runs on each layout pass, so the button follows any item size the grid gives.
    displayButton->setFrame({0, 0, bounds().width, bounds().height});
}
