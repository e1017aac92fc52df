/*
 * Builds in code the three-object bundle layout that FoundDetaViewController loads. build makes
 * the address, telephone and description rows at screen width, each with its own reuse identifier
 * and its own outlets. registerLayout registers the layout once. awakeFromNib tints whichever
 * icons the row has in the theme colour, and the setters write only to labels the row has. The
 * icon outlets are weak; the content view holds the icons.
 */
#include "local/FoundDetailCell.h"

#include "core/CellParts.h"
#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

constexpr double kFoundDetailCellRowHeight = 50;
const platform::Color kTextGrey = platform::Color::rgb255(80, 80, 80);

// Each row's cell is reused under its own identifier, so a row always gets a cell of its own kind.
std::shared_ptr<FoundDetailCell> makeRow(int row, double w, double height)
{
    // Row 0 gets "Cell0", and so on, matching the identifiers the controller dequeues by.
    auto cell = std::make_shared<FoundDetailCell>(platform::TableViewCellStyle::Default, FoundDetailCell::reuseIdentifierOf(row));
    cell->setFrame({0, 0, w, height});
    cell->contentView()->setFrame({0, 0, w, height});
    return cell;
}

std::shared_ptr<platform::ImageView> addIcon(FoundDetailCell& cell, const platform::Rect& frame)
{
    auto icon = std::make_shared<platform::ImageView>(frame);
    cell.contentView()->addSubview(icon);
    return icon;
}

platform::LayoutBundle::Objects build()
{
    const double w = platform::Device::screenSize().width;
    auto address = makeRow(0, w, kFoundDetailCellRowHeight);
    address->addImgView = addIcon(*address, {15, 15, 20, 20});
    // The label is w-85 wide to leave room for the arrow at w-28. On a 375-point screen the label
    // spans 45 to 335 and the arrow starts at 347.
    address->addLabel = CellParts::addLabel(*address->contentView(), {45, 0, w - 85, kFoundDetailCellRowHeight}, 15, kTextGrey, 2);
    address->clickImgView = addIcon(*address, {w - 28, 17, 10, 16});

    auto phone = makeRow(1, w, kFoundDetailCellRowHeight);
    phone->phoneImgView = addIcon(*phone, {15, 15, 20, 20});
    // With no arrow, the telephone label runs to 15 points from the right edge.
    phone->phoneLabel = CellParts::addLabel(*phone->contentView(), {45, 0, w - 60, kFoundDetailCellRowHeight}, 15, kTextGrey, 1);

    // The description is measured 258 points wide, as the row's height is.
    auto description = makeRow(2, w, kFoundDetailCellRowHeight);
    // Starts with no height; FoundDetaViewController sets the height from the measured text.
    description->desLabel = CellParts::addLabel(*description->contentView(), {20, 25, 258, 0}, 15, kTextGrey, 0);
    // This order is the Row order used by the controller's object index.
    return {address, phone, description};
}

void setText(const std::shared_ptr<platform::Label>& label, const std::string& text)
{
    if (label)
        label->setText(text);
}

void tint(const std::weak_ptr<platform::ImageView>& view, const std::string& image)
{
    // An icon this row lacks, or one already gone, is skipped.
    if (auto icon = view.lock())
        icon->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named(image), RQAppDelegate::getChooseColor()));
}

} // namespace

std::string FoundDetailCell::reuseIdentifierOf(int row)
{
    return "Cell" + std::to_string(row);
}

void FoundDetailCell::registerLayout()
{
    // Registers the layout only if the bundle lacks it, so repeated calls keep the first build.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName, std::function<platform::LayoutBundle::Objects()>(build));
}

void FoundDetailCell::awakeFromNib()
{
    TableViewCell::awakeFromNib();
    tint(addImgView, "addImg");
    tint(clickImgView, "arrowAdd");
    tint(phoneImgView, "phoneImg");
}

void FoundDetailCell::setAddressText(const std::string& text)
{
    setText(addLabel, text);
}

void FoundDetailCell::setPhoneText(const std::string& text)
{
    setText(phoneLabel, text);
}

void FoundDetailCell::setDescriptionText(const std::string& text)
{
    setText(desLabel, text);
}
