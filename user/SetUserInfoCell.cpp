/*
 * Builds the settings rows in code and serves them through LayoutBundle under kLayoutName, one
 * SetUserInfoCell for each row of kSetUserInfoRows, in order. loadRow registers the builder the
 * first time, loads the layout's objects and picks out the row by its index. Each cell exposes the
 * parts its row has, such as value labels, the picture-saver button or the log-out button, for the
 * controller to fill in. Its button taps go on to the weakly held delegate.
 */
#include "user/SetUserInfoCell.h"

#include <array>
#include <functional>

#include "core/CellParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "user/SetUserInfoDelegate.h"

namespace {

// The caption and height of one row; the log-out row has an empty caption.
struct SetUserInfoRowLook {
    const char* caption;
    double height;
};

// The captions in row order; the heights are the table's.
constexpr std::array<SetUserInfoRowLook, SetUserInfoCell::kRowCount> kSetUserInfoRows{{
    {"昵称", 60},
    {"性别", 50},
    {"修改密码", 50},
    {"分享设置", 50},
    {"意见反馈", 50},
    {"清除缓存", 50},
    {"关于我们", 50},
    {"2G/3G/4G网络下不下载图片", 50},
    {"", 80},
}};

const platform::Color kSetUserInfoText = platform::Color::rgb255(50, 50, 50);
const platform::Color kSetUserInfoValue = platform::Color::rgb255(105, 105, 105);
// The grey shared with the table's background.
const platform::Color kSetUserInfoGap = platform::Color::rgb255(240, 240, 240);

std::shared_ptr<SetUserInfoCell> buildSetUserInfoRow(int row)
{
    const double width = platform::Device::screenSize().width;
    const auto& look = kSetUserInfoRows[static_cast<std::size_t>(row)];
    auto cell = std::make_shared<SetUserInfoCell>(platform::TableViewCellStyle::Default, SetUserInfoCell::identifierOf(row));
    // Cell and content take the row's height, so they fit what heightForRowAtIndexPath reports.
    cell->setFrame({0, 0, width, look.height});
    auto& content = *cell->contentView();
    content.setFrame({0, 0, width, look.height});
    // The grey of the table shows in the gap under each white strip.
    cell->setBackgroundColor(kSetUserInfoGap);
    content.setBackgroundColor(kSetUserInfoGap);
    // Every row but the log-out row is a white strip with a grey gap below it.
    if (row != SetUserInfoCell::LogOut) {
        // One point short of the row, so a 50 pt row has a 49 pt strip above a 1 pt grey line.
        auto strip = std::make_shared<platform::View>(platform::Rect{0, 0, width, look.height - 1});
        strip->setBackgroundColor(platform::Color::white());
        content.addSubview(strip);
        // Centred vertically: a 50 pt row puts the 21 pt label at y 14.5.
        CellParts::addLabel(content, {15, (look.height - 21) / 2, 200, 21}, 15, kSetUserInfoText)
            ->setText(look.caption);
    }
    // Right-aligned value slot ending 15 pt from the edge; on a 375 pt screen it spans x 200 to
    // 360.
    const platform::Rect value{width - 175, (look.height - 21) / 2, 160, 21};
    switch (row) {
    case SetUserInfoCell::Nickname:
        cell->userNameLab = CellParts::addLabel(content, value, 15, kSetUserInfoValue);
        cell->userNameLab->setTextAlignment(platform::TextAlignment::Right);
        break;
    case SetUserInfoCell::Sex:
        cell->userSexLab = CellParts::addLabel(content, value, 15, kSetUserInfoValue);
        cell->userSexLab->setTextAlignment(platform::TextAlignment::Right);
        break;
    case SetUserInfoCell::Cache:
        cell->clearCacheLab = CellParts::addLabel(content, value, 15, kSetUserInfoValue);
        cell->clearCacheLab->setTextAlignment(platform::TextAlignment::Right);
        // Shown until the controller sets the measured size.
        cell->clearCacheLab->setText("0.00M");
        break;
    case SetUserInfoCell::PictureSaver: {
        // 40×30, 15 pt from the right edge; on a 375 pt screen it sits at x 320.
        cell->loadImgBtn = std::make_shared<platform::Button>(platform::Rect{width - 55, (look.height - 30) / 2, 40, 30});
        cell->loadImgBtn->addAction(platform::ControlEvent::TouchUpInside,
                                    [raw = cell.get()](platform::Control&) { raw->loadingImgAction(); });
        content.addSubview(cell->loadImgBtn);
        break;
    }
    case SetUserInfoCell::LogOut: {
        auto button = std::make_shared<platform::Button>(platform::Rect{15, 20, width - 30, 40});
        button->setTitle("退出登录");
        button->setTitleColor(platform::Color::white());
        button->addAction(platform::ControlEvent::TouchUpInside,
                          [raw = cell.get()](platform::Control&) { raw->logOutAction(); });
        content.addSubview(button);
        // The content view holds the button; the cell keeps only a weak reference to it.
        cell->logOutBtn = button;
        break;
    }
    default:
        break;
    }
    return cell;
}

platform::LayoutBundle::Objects buildSetUserInfoRows()
{
    platform::LayoutBundle::Objects rows;
    // Builds one cell per row, so an object's index equals its row.
    for (int row = 0; row < SetUserInfoCell::kRowCount; ++row)
        rows.push_back(buildSetUserInfoRow(row));
    return rows;
}

} // namespace

std::string SetUserInfoCell::identifierOf(int row)
{
    // The layout name followed by the row number, so row 3's identifier ends in "3".
    return std::string(kLayoutName) + std::to_string(row);
}

std::shared_ptr<SetUserInfoCell> SetUserInfoCell::loadRow(int row)
{
    // The builder is registered only once; later calls find the layout already there.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName,
                                               std::function<platform::LayoutBundle::Objects()>(buildSetUserInfoRows));
    auto objects = platform::LayoutBundle::load(kLayoutName);
    // Rows outside the layout give null, and the controller then shows a plain cell.
    if (row < 0 || static_cast<std::size_t>(row) >= objects.size())
        return nullptr;
    // Also gives null if the object is not a SetUserInfoCell.
    return std::dynamic_pointer_cast<SetUserInfoCell>(objects[static_cast<std::size_t>(row)]);
}

void SetUserInfoCell::loadingImgAction()
{
    // A tap after the delegate is gone does nothing.
    if (auto owner = delegate.lock())
        owner->loadImgAction();
}

void SetUserInfoCell::logOutAction()
{
    if (auto owner = delegate.lock())
        owner->logOutAction();
}
