/*
 * Shows an order's notice in the cell's default text label. The two captioned setters restyle the
 * cell, build caption, line break and notice (or a fixed "none" text when the notice is blank),
 * and set the first six characters at 18 pt over a 15 pt body. setModel sets the notice as plain
 * text instead. cellAdaptionHeight measures whatever the label holds at that moment, so it has to
 * run after a setter.
 */
#include "orders/OrdersDetailAdaptionCell.h"

#include "core/NSString_CreateNewString.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrdersClassifyModel.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

namespace {

// The caption ("消费须知：" and its line break) is set larger than the notice.
constexpr std::size_t kAdaptionCaptionLength = 6;
constexpr double kAdaptionFontSize = 15;

// A blank notice gives the `none` text alone. Otherwise the result is caption, "\n", then the
// notice as text; for example, caption "消费须知：" and notice "X" give "消费须知：\nX".
std::string adaptionNoticeText(const nlohmann::json& notice, const char* caption, const char* none)
{
    if (NSString_CreateNewString::judgeIsBlankStringWithString(notice))
        return none;
    return std::string(caption) + "\n" + platform::json::textValue(notice);
}

} // namespace

OrdersDetailAdaptionCell::OrdersDetailAdaptionCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
}

void OrdersDetailAdaptionCell::prepareStyle()
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    textLabel()->setTextColor(platform::Color::rgb255(150, 150, 150));
}

void OrdersDetailAdaptionCell::showCaptioned(const std::string& text)
{
    platform::AttributedString styled(text);
    // The whole text gets 15 pt first, and the caption range is then overridden at 18 pt; in the
    // reverse order everything would end up at 15 pt. The "none" texts pass through here too, so
    // their first six characters are also set at 18 pt.
    styled.setFont(platform::Font::system(kAdaptionFontSize), {0, styled.length()});
    styled.setFont(platform::Font::system(18), {0, kAdaptionCaptionLength});
    textLabel()->setAttributedText(styled);
}

void OrdersDetailAdaptionCell::setDuzedudaZozaOrderModel(std::shared_ptr<OrdersClassifyModel> record)
{
    duzedudaZozaOrderModel = std::move(record);
    prepareStyle();
    if (!duzedudaZozaOrderModel)
        return;
    showCaptioned(adaptionNoticeText(duzedudaZozaOrderModel->Notice, "消费须知：", "  无消费须知"));
}

void OrdersDetailAdaptionCell::setOrderModel(std::shared_ptr<ExchangeOKOrderModel> record)
{
    orderModel = std::move(record);
    prepareStyle();
    if (!orderModel)
        return;
    showCaptioned(adaptionNoticeText(orderModel->Notice, "兑换须知：", "    暂无兑换须知"));
}

void OrdersDetailAdaptionCell::setModel(std::shared_ptr<OrdersClassifyModel> record)
{
    model = std::move(record);
    if (!model)
        return;
    // Unlike the captioned setters, this one does not call prepareStyle, so the grey colour and
    // the missing selection look come only from an earlier captioned call.
    textLabel()->setText(NSString_CreateNewString::judgeIsBlankStringWithString(model->Notice)
                             ? "无消费须知"
                             : platform::json::textValue(model->Notice));
}

void OrdersDetailAdaptionCell::cellAdaptionHeight()
{
    auto label = textLabel();
    label->setNumberOfLines(0);
    // The attributed text is used when there is one, so the captioned texts are measured, all at
    // 15 pt, within the screen width less 20.
    const std::string plain = label->attributedText() ? label->attributedText()->string() : label->text();
    const double height = platform::TextMeasure::size(plain, platform::Font::system(kAdaptionFontSize),
                                                      platform::Device::screenSize().width - 20)
                              .height;
    auto frame = this->frame();
    // The frame is 30 points higher than the measured text; for example, a text 40 high gives a
    // frame 70 high. Only the frame's height changes.
    frame.height = height + 30;
    setFrame(frame);
}
