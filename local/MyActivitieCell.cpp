/*
 * Builds the MyActivitieCell layout in code and adds it to the layout bundle under kLayoutName,
 * where the table's cell loader finds it. The builder makes one cell as wide as the screen and 90
 * points high, with the picture on the left and the title, description and venue labels stacked to
 * its right.
 */
#include "local/MyActivitieCell.h"

#include "core/CellParts.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

platform::LayoutBundle::Objects myActivitieCellLayout()
{
    const double w = platform::Device::screenSize().width;
    auto cell = std::make_shared<MyActivitieCell>(platform::TableViewCellStyle::Default, MyActivitieCell::kLayoutName);
    cell->setFrame({0, 0, w, MyActivitieCell::kRowHeight});
    cell->contentView()->setFrame({0, 0, w, MyActivitieCell::kRowHeight});
    auto& content = *cell->contentView();
    cell->myActiveImgView = std::make_shared<platform::ImageView>(platform::Rect{10, 10, 100, 70});
    content.addSubview(cell->myActiveImgView);
    // The labels start at x 120 and keep 10 points clear of the right edge, so on a 320-point
    // screen each label is 190 wide.
    const double textWidth = w - 130;
    cell->myActivTitLab = CellParts::addLabel(content, {120, 8, textWidth, 21}, 16, platform::Color::rgb255(40, 40, 40));
    cell->myActivDesLab = CellParts::addLabel(content, {120, 34, textWidth, 20}, 13, platform::Color::rgb255(120, 120, 120));
    cell->myActivAddLab = CellParts::addLabel(content, {120, 58, textWidth, 20}, 13, platform::Color::rgb255(120, 120, 120));
    return {cell};
}

} // namespace

void MyActivitieCell::registerLayout()
{
    // Checking the bundle first lets every cell creation call this while the builder is registered
    // only once.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName, std::function<platform::LayoutBundle::Objects()>(myActivitieCellLayout));
}
