/*
 * Draws one reply row in a comment list: avatar, name, time and a multi-line text. The row is
 * built in code and registered once as a named layout. After that it is reused through the table's
 * queue. Row heights come from ComListCell's text measure. showReply fills a cell and stretches
 * its text label to fit the reply.
 */
#include "news/PerComCell.h"

#include "core/UIImageView_WebCache.h"
#include "news/ComListCell.h"
#include "news/ComListVO.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/TableView.h"

using platform::Color;
using platform::Font;
using platform::Rect;

namespace {

// The reply text starts 48 pt down, under the avatar and name line. Its label is always at least
// one 18-pt line tall.
constexpr double kReplyTextTop = 48;
constexpr double kReplyOneLine = 18;

std::shared_ptr<platform::Label> addReplyLabel(platform::View& parent, const Rect& frame, double size, const Color& color)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(Font::system(size));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

platform::LayoutBundle::Objects buildReplyLayout()
{
    // The row takes the full screen width and ComListCell's row height.
    const double width = platform::Device::screenSize().width;
    auto cell = std::make_shared<PerComCell>();
    cell->setFrame({0, 0, width, ComListCell::kRowHeight});
    auto& content = *cell->contentView();
    content.setFrame({0, 0, width, ComListCell::kRowHeight});
    // A 30-pt avatar with a corner radius of 15 is drawn as a circle.
    cell->userImgView = std::make_shared<platform::ImageView>(Rect{15, 10, 30, 30});
    cell->userImgView->setCornerRadius(15);
    cell->userImgView->setClipsToBounds(true);
    content.addSubview(cell->userImgView);
    cell->userNameLab = addReplyLabel(content, {55, 10, 150, 18}, 12, Color::rgb255(85, 120, 0));
    // The time label is right-aligned and ends 20 pt from the right edge: width - 135 + 115.
    cell->comTimeLab = addReplyLabel(content, {width - 135, 10, 115, 18}, 12, Color::rgb255(105, 105, 105));
    cell->comTimeLab->setTextAlignment(platform::TextAlignment::Right);
    cell->comDetailLab = addReplyLabel(content, {55, kReplyTextTop, 258, kReplyOneLine}, 15, Color::rgb255(105, 105, 105));
    // With zero lines the text wraps without limit. showReply sets its height for each reply.
    cell->comDetailLab->setNumberOfLines(0);
    // dequeue reads the first object as the cell.
    return {cell};
}

} // namespace

PerComCell::PerComCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
}

std::shared_ptr<PerComCell> PerComCell::dequeue(platform::TableView& tableView)
{
    // A queued cell is reused first. The layout is registered only the first time a new cell is
    // needed.
    if (auto reused = std::dynamic_pointer_cast<PerComCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return reused;
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName, buildReplyLayout);
    return std::static_pointer_cast<PerComCell>(platform::LayoutBundle::load(kLayoutName).at(0));
}

double PerComCell::heightForText(const std::string& text) { return ComListCell::heightForText(text); }

// A row is its text's measured height plus the fixed row height.
double PerComCell::heightForMessageString(const std::string& text) { return heightForText(text) + ComListCell::kRowHeight; }

void PerComCell::showReply(const ComListVO& reply)
{
    UIImageView_WebCache::setImageWithURL(userImgView, reply.ComUserUrl, platform::Image::named("userImg"));
    userNameLab->setText(reply.ComUserName);
    comTimeLab->setText(reply.ComPostDate);
    comDetailLab->setText(reply.ComDetail);
    Rect text = comDetailLab->frame();
    // The frame is recomputed for every reply, so a reused cell does not keep the previous reply's
    // height. For example, text measuring 36 pt gives a label 54 pt tall.
    text.height = kReplyOneLine + heightForText(reply.ComDetail);
    comDetailLab->setFrame(text);
}
