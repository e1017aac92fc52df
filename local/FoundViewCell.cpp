/*
 * Builds and registers the bundle layout for the discover tab's cell. buildFoundViewCellLayout
 * returns three objects, two spare views and then a FoundViewCell at kLayoutIndex whose ten
 * outlets it creates, places and hides; registerLayout adds that builder under kLayoutName only
 * while the bundle has no layout of that name.
 */
#include "local/FoundViewCell.h"

#include <initializer_list>

#include "core/CellParts.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

const platform::Color kFoundViewCellGrey = platform::Color::rgb255(150, 150, 150);

platform::LayoutBundle::Objects buildFoundViewCellLayout()
{
    // Every size here follows the screen width at the time the layout is built.
    const double w = platform::Device::screenSize().width;
    // The layout's first two objects are spare views that nothing loads by index.
    auto spareNews = std::make_shared<platform::View>(platform::Rect{0, 0, w, 150});
    auto spareActive = std::make_shared<platform::View>(platform::Rect{0, 0, w, 85});

    auto cell = std::make_shared<FoundViewCell>(platform::TableViewCellStyle::Default, "Cell");
    cell->setFrame({0, 0, w, 150});
    auto& content = *cell->contentView();
    content.setFrame({0, 0, w, 150});
    std::shared_ptr<platform::ImageView>* pictures[] = {&cell->newsImgView1, &cell->newsImgView2, &cell->newsImgView3};
    std::shared_ptr<platform::Label>* titles[] = {&cell->newsTitLab1, &cell->newsTitLab2, &cell->newsTitLab3};
    for (int i = 0; i < 3; ++i) {
        // The three news tiles step 103 points apart, at x = 10, 113 and 216, each 94 wide with 9
        // points between them.
        const double x = 10 + 103 * i;
        *pictures[i] = std::make_shared<platform::ImageView>(platform::Rect{x, 35, 94, 75});
        content.addSubview(*pictures[i]);
        *titles[i] = CellParts::addLabel(content, {x, 115, 94, 30}, 12, kFoundViewCellGrey, 0);
    }
    cell->activeImgView = std::make_shared<platform::ImageView>(platform::Rect{10, 10, 92, 65});
    content.addSubview(cell->activeImgView);
    // The activity labels take the width right of the 92-point picture less 10 on each side: on a
    // 320-wide screen, 320 − 122 = 198.
    cell->activeTitLab = CellParts::addLabel(content, {112, 10, w - 122, 21}, 15, platform::Color::rgb255(105, 105, 105));
    cell->activeDesLab = CellParts::addLabel(content, {112, 31.5, w - 122, 21}, 12, kFoundViewCellGrey);
    cell->activeAddLab = CellParts::addLabel(content, {112, 54, w - 122, 21}, 12, kFoundViewCellGrey);
    // The tab fills none of the outlets: they stay out of sight under the block the row carries.
    for (auto* outlet : std::initializer_list<platform::View*>{
             cell->newsImgView1.get(), cell->newsTitLab1.get(), cell->newsImgView2.get(), cell->newsTitLab2.get(),
             cell->newsImgView3.get(), cell->newsTitLab3.get(), cell->activeImgView.get(), cell->activeTitLab.get(),
             cell->activeDesLab.get(), cell->activeAddLab.get()})
        outlet->setHidden(true);
    // The order matters: the cell must stay third, where kLayoutIndex finds it.
    return {spareNews, spareActive, cell};
}

} // namespace

void FoundViewCell::registerLayout()
{
    // The check keeps a second call from registering the builder again.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName,
                                               std::function<platform::LayoutBundle::Objects()>(buildFoundViewCellLayout));
}
