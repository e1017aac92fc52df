/*
 * Builds the four rows of the coin centre in code and registers that builder as the bundle layout
 * "MyCenterCell", so loadFromLayout can take one row by index from a load of the layout. Every row
 * is as wide as the screen, and its parts sit at fixed positions in points. Row 0 keeps pointers
 * to its labels and its sign-in button so its owner can repaint them. Its buttons are bound
 * through weakCall to the cell, whose actions forward each tap to the weakly held delegate.
 */
#include "user/MyCenterCell.h"

#include "core/CellParts.h"
#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

// A neutral grey on the 0 to 255 scale: 240 is the light band, 50 the dark caption text.
platform::Color myCenterGrey(double level)
{
    return platform::Color::rgb255(level, level, level);
}

// The content view gets the same frame as the cell, so the absolute coordinates of the parts added
// below fall inside it.
std::shared_ptr<MyCenterCell> myCenterRow(int row, double height)
{
    const double w = platform::Device::screenSize().width;
    auto cell = std::make_shared<MyCenterCell>(platform::TableViewCellStyle::Default,
                                               MyCenterCell::reuseIdentifierForRow(row));
    cell->setFrame({0, 0, w, height});
    cell->contentView()->setFrame({0, 0, w, height});
    return cell;
}

// A transparent button over an area of the row, calling `action` of the cell.
void addMyCenterAreaButton(const std::shared_ptr<MyCenterCell>& cell, const platform::Rect& frame,
                           void (MyCenterCell::*action)())
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setBackgroundColor(platform::Color::clear());
    // The button calls the cell's own method, which in turn reaches the delegate.
    button->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(cell, action));
    cell->contentView()->addSubview(button);
}

// Parts stack down the 235 pt row. The button spans 20 to 110, the signed-in mark sits at 115, the
// hint at 140, the rule at 170, the captions at 180 and the counts at 202. On a 375 pt screen the
// button starts at x = (375 - 90) / 2 = 142.5.
std::shared_ptr<MyCenterCell> buildMyCenterSignRow()
{
    const double w = platform::Device::screenSize().width;
    auto cell = myCenterRow(0, MyCenterCell::kSignInRowHeight);
    auto& content = *cell->contentView();
    const platform::Color theme = RQAppDelegate::getChooseColor();

    // The button starts with the not-yet-signed-in look, which showSignInLook later sets again or
    // replaces.
    cell->MySignBtn = std::make_shared<platform::Button>(platform::Rect{(w - 90) / 2, 20, 90, 90});
    cell->MySignBtn->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named(MyCenterCell::kSignInImage), theme));
    cell->MySignBtn->setTitle(MyCenterCell::kSignInTitle);
    cell->MySignBtn->setTitleColor(theme);
    cell->MySignBtn->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(cell, &MyCenterCell::signInAction));
    content.addSubview(cell->MySignBtn);

    cell->MyPromptLab = CellParts::addLabel(content, {(w - 90) / 2, 115, 90, 20}, 13, theme);
    cell->MyPromptLab->setText("今日已签到");
    cell->MyPromptLab->setTextAlignment(platform::TextAlignment::Center);
    // The "signed in today" mark starts hidden and is shown once the reader has signed in.
    cell->MyPromptLab->setHidden(true);

    cell->MyProSignLab = CellParts::addLabel(content, {0, 140, w, 20}, 14, myCenterGrey(120));
    cell->MyProSignLab->setText(MyCenterCell::kSignInHint);
    cell->MyProSignLab->setTextAlignment(platform::TextAlignment::Center);

    auto line = std::make_shared<platform::View>(platform::Rect{0, 170, w, 1});
    line->setBackgroundColor(myCenterGrey(230));
    content.addSubview(line);

    // Each half is a column: today's coins on the left and the total on the right, 187.5 pt each
    // on a 375 pt screen.
    const double half = w / 2;
    auto caption = [&](double x, const char* text) {
        auto label = CellParts::addLabel(content, {x, 180, half, 20}, 14, myCenterGrey(100));
        label->setText(text);
        label->setTextAlignment(platform::TextAlignment::Center);
    };
    caption(0, "今日vu");
    caption(half, "总vu");
    cell->MyDayIntegralLab = CellParts::addLabel(content, {0, 202, half, 24}, 20, theme);
    cell->MyDayIntegralLab->setTextAlignment(platform::TextAlignment::Center);
    cell->MyAllIntegralLab = CellParts::addLabel(content, {half, 202, half, 24}, 20, theme);
    cell->MyAllIntegralLab->setTextAlignment(platform::TextAlignment::Center);
    // The two area buttons are added last and cover y 175 to 235, so a tap on either caption or
    // count lands on them.
    addMyCenterAreaButton(cell, {0, 175, half, 60}, &MyCenterCell::myDayIntegralAction);
    addMyCenterAreaButton(cell, {half, 175, half, 60}, &MyCenterCell::myAllIntegralAction);
    return cell;
}

// The 10 pt grey band at the top separates the rows. The caption fills the remaining 40 pt of the
// 50 pt row, and the arrow sits 25 pt from the right edge.
std::shared_ptr<MyCenterCell> buildMyCenterCaptionRow(int row, const char* caption)
{
    const double w = platform::Device::screenSize().width;
    auto cell = myCenterRow(row, MyCenterCell::kRowHeight);
    auto& content = *cell->contentView();
    auto top = std::make_shared<platform::View>(platform::Rect{0, 0, w, 10});
    top->setBackgroundColor(myCenterGrey(240));
    content.addSubview(top);
    auto label = CellParts::addLabel(content, {15, 10, w - 60, 40}, 15, myCenterGrey(50));
    label->setText(caption);
    auto arrow = std::make_shared<platform::ImageView>(platform::Rect{w - 25, 24, 8, 13});
    arrow->setImage(platform::Image::named("rightArrow"));
    content.addSubview(arrow);
    return cell;
}

// The order of this list is the row order that loadFromLayout indexes.
platform::LayoutBundle::Objects buildMyCenterCells()
{
    return {buildMyCenterSignRow(), buildMyCenterCaptionRow(1, "vu商城"), buildMyCenterCaptionRow(2, "活动规则"),
            buildMyCenterCaptionRow(3, "兑换记录")};
}

} // namespace

// For example, row 2 gets "MyCenterCell2"; keeping one identifier per row means a dequeued cell
// always carries that row's parts.
std::string MyCenterCell::reuseIdentifierForRow(int row)
{
    return std::string(kLayoutName) + std::to_string(row);
}

std::shared_ptr<MyCenterCell> MyCenterCell::loadFromLayout(int row)
{
    // The builder is registered only on the first call; each later call just loads the layout.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName,
                                               std::function<platform::LayoutBundle::Objects()>(buildMyCenterCells));
    auto objects = platform::LayoutBundle::load(kLayoutName);
    std::shared_ptr<MyCenterCell> cell;
    if (row >= 0 && static_cast<std::size_t>(row) < objects.size())
        cell = std::dynamic_pointer_cast<MyCenterCell>(objects[static_cast<std::size_t>(row)]);
    // An index outside 0 to 3, or an object that is not a MyCenterCell, yields a plain cell
    // without parts, whose part pointers stay null. Row 4, for example, gets an empty cell named
    // "MyCenterCell4".
    return cell ? cell : std::make_shared<MyCenterCell>(platform::TableViewCellStyle::Default, reuseIdentifierForRow(row));
}

void MyCenterCell::signInAction()
{
    // Once the owner is gone, taps on the row do nothing.
    if (auto delegate = delegate_.lock())
        delegate->mySignInAction();
}

void MyCenterCell::myDayIntegralAction()
{
    if (auto delegate = delegate_.lock())
        delegate->mytaskAction();
}

void MyCenterCell::myAllIntegralAction()
{
    if (auto delegate = delegate_.lock())
        delegate->myAllIntegralAction();
}
