/*
 * Gives the search results' drop-down row as a table cell, loaded through MallLayout under its
 * layout name with the builder below passed along. When the load yields no cell, a bare cell is
 * made instead, with default icon and label views and no frames. Either way the three view members
 * are set, so callers can fill the icon and labels without null checks.
 */
#include "mall/DuzedudaZozaSearchResultClassifyTCell.h"

#include "mall/MallLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kDropDownRowHeight = 35;

// The layout: a round icon and the category's name at the left, the order's
// name at the right.
platform::LayoutBundle::Objects buildDropDownRowLayout()
{
    // The row is as wide as the screen and the labels split it at the middle, so both sizes follow
    // the device.
    const double width = platform::Device::screenSize().width;
    auto cell = std::make_shared<DuzedudaZozaSearchResultClassifyTCell>(
        platform::TableViewCellStyle::Default, DuzedudaZozaSearchResultClassifyTCell::kLayoutName);
    cell->setFrame({0, 0, width, kDropDownRowHeight});
    auto content = cell->contentView();
    content->setFrame({0, 0, width, kDropDownRowHeight});
    cell->iconImageView = std::make_shared<platform::ImageView>(platform::Rect{15, 5, 25, 25});
    // The radius is half of the 25-point side, which makes the icon round; clipping is what cuts
    // the image to that circle.
    cell->iconImageView->setCornerRadius(12.5);
    cell->iconImageView->setClipsToBounds(true);
    content->addSubview(cell->iconImageView);
    cell->leftLabel = std::make_shared<platform::Label>(platform::Rect{50, 0, width / 2, kDropDownRowHeight});
    cell->leftLabel->setFont(platform::Font::system(14));
    content->addSubview(cell->leftLabel);
    // On a 375-point screen the left label runs from 50 for 187.5 points, and the right label
    // starts at 187.5 and is 172.5 wide, stopping 15 points short of the edge.
    cell->rightLabel = std::make_shared<platform::Label>(platform::Rect{width / 2, 0, width / 2 - 15, kDropDownRowHeight});
    cell->rightLabel->setFont(platform::Font::system(14));
    content->addSubview(cell->rightLabel);
    return {cell};
}

} // namespace

std::shared_ptr<DuzedudaZozaSearchResultClassifyTCell> DuzedudaZozaSearchResultClassifyTCell::loadFromLayout()
{
    auto cell = MallLayout::load<DuzedudaZozaSearchResultClassifyTCell>(kLayoutName, buildDropDownRowLayout);
    if (cell)
        return cell;
    // This fallback has no layout and no frames, so it only keeps callers from touching null
    // views.
    cell = std::make_shared<DuzedudaZozaSearchResultClassifyTCell>(platform::TableViewCellStyle::Default, kLayoutName);
    cell->iconImageView = std::make_shared<platform::ImageView>();
    cell->leftLabel = std::make_shared<platform::Label>();
    cell->rightLabel = std::make_shared<platform::Label>();
    return cell;
}
