/*
 * Builds the exchange-record row in code and serves it through the layout bundle. loadFromLayout
 * registers buildMyRecordCell under kLayoutName on first use, loads the first object, and falls
 * back to a bare cell. awakeFromNib then tints the coin icon and the price with the theme colour.
 */
#include "user/MyRecordCell.h"

#include "core/CellParts.h"
#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

platform::LayoutBundle::Objects buildMyRecordCell()
{
    const double w = platform::Device::screenSize().width;
    const double h = MyRecordCell::kRowHeight;
    auto cell = std::make_shared<MyRecordCell>(platform::TableViewCellStyle::Default, MyRecordCell::kLayoutName);
    cell->setFrame({0, 0, w, h});
    auto& content = *cell->contentView();
    content.setFrame({0, 0, w, h});
    // The picture fills a 140 by 100 frame and is cropped to it.
    cell->recordImgView = std::make_shared<platform::ImageView>(platform::Rect{15, 15, 140, 100});
    cell->recordImgView->setClipsToBounds(true);
    cell->recordImgView->setContentMode(platform::ContentMode::AspectFill);
    content.addSubview(cell->recordImgView);
    // On a 375-point screen the two-line title spans x 170 to 360, leaving a 15-point right
    // margin; the price label does the same from x 190.
    cell->recordTitLab = CellParts::addLabel(content, {170, 20, w - 185, 40}, 15, platform::Color::rgb255(50, 50, 50), 2);
    auto icon = std::make_shared<platform::ImageView>(platform::Rect{170, 85, 15, 12});
    content.addSubview(icon);
    // Only a weak handle is kept; the content view owns the icon.
    cell->recordPreView = icon;
    cell->recordPreLab = CellParts::addLabel(content, {190, 80, w - 205, 22}, 15, platform::Color::rgb255(50, 50, 50));
    // A 1-point line on the row's last point acts as its separator, since the records table turns
    // separators off.
    auto line = std::make_shared<platform::View>(platform::Rect{0, h - 1, w, 1});
    line->setBackgroundColor(platform::Color::rgb255(230, 230, 230));
    content.addSubview(line);
    return {cell};
}

} // namespace

std::shared_ptr<MyRecordCell> MyRecordCell::loadFromLayout()
{
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName,
                                               std::function<platform::LayoutBundle::Objects()>(buildMyRecordCell));
    auto objects = platform::LayoutBundle::load(kLayoutName);
    // The cast gives null when the first object is not a MyRecordCell.
    auto cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<MyRecordCell>(objects.front());
    // The layout always holds the row; this keeps a broken one from taking the list down.
    return cell ? cell : std::make_shared<MyRecordCell>(platform::TableViewCellStyle::Default, kLayoutName);
}

void MyRecordCell::awakeFromNib()
{
    platform::TableViewCell::awakeFromNib();
    const platform::Color theme = RQAppDelegate::getChooseColor();
    // The icon and the label are checked, since a bare cell has neither.
    if (auto icon = recordPreView.lock())
        icon->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named("orangeCoinIcon"), theme));
    if (recordPreLab)
        recordPreLab->setTextColor(theme);
}
