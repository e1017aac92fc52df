/*
 * Builds and registers the category row's 90-point layout. It has a clipped, aspect-filled picture
 * on the left and three labels to its right for the title, phone and address.
 */
#include "local/FoundClassifyCell.h"

#include "core/CellParts.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

constexpr double kFoundClassifyRowHeight = 90;

platform::LayoutBundle::Objects build()
{
    // The width is read from the screen when the layout is built.
    const double w = platform::Device::screenSize().width;
    auto cell = std::make_shared<FoundClassifyCell>(platform::TableViewCellStyle::Default, "Cell");
    cell->setFrame({0, 0, w, kFoundClassifyRowHeight});
    auto& content = *cell->contentView();
    content.setFrame({0, 0, w, kFoundClassifyRowHeight});
    cell->foundCImgView = std::make_shared<platform::ImageView>(platform::Rect{10, 10, 90, 70});
    cell->foundCImgView->setClipsToBounds(true);
    cell->foundCImgView->setContentMode(platform::ContentMode::AspectFill);
    content.addSubview(cell->foundCImgView);
    // Leaves 110 points on the left for the picture and 10 on the right; a 320-point screen gives
    // 200-point labels.
    const double textWidth = w - 120;
    cell->foundCTitLab = CellParts::addLabel(content, {110, 10, textWidth, 20}, 16, platform::Color::rgb255(50, 50, 50));
    cell->foundCPhoneLab = CellParts::addLabel(content, {110, 36, textWidth, 18}, 13, platform::Color::rgb255(100, 100, 100));
    cell->foundCAddLab = CellParts::addLabel(content, {110, 60, textWidth, 18}, 13, platform::Color::rgb255(150, 150, 150));
    return {cell};
}

} // namespace

// Registers the layout only once, so a later call keeps the first one.
void FoundClassifyCell::registerLayout()
{
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName, std::function<platform::LayoutBundle::Objects()>(build));
}
