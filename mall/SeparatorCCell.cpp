#include "mall/SeparatorCCell.h"

#include "mall/MallLayout.h"
#include "platform/ui/Device.h"

namespace {

// The layout: the cell with a light grey line over its whole width.
platform::LayoutBundle::Objects build()
{
    // A row of tiles spans the screen less the lists' insets of 10 at both sides.
    const double width = platform::Device::screenSize().width - 20;
    auto cell = std::make_shared<SeparatorCCell>(platform::Rect{0, 0, width, 1});
    cell->separatorView = std::make_shared<platform::View>(platform::Rect{0, 0, width, 1});
    cell->separatorView->setBackgroundColor(platform::Color::rgb255(230, 230, 230));
    cell->contentView()->addSubview(cell->separatorView);
    return {cell};
}

} // namespace

std::shared_ptr<SeparatorCCell> SeparatorCCell::loadFromLayout()
{
    auto cell = MallLayout::load<SeparatorCCell>(kLayoutName, build);
    // The layout always holds the cell; this keeps a broken one from taking the list down.
    return cell ? cell : std::make_shared<SeparatorCCell>(platform::Rect{});
}
