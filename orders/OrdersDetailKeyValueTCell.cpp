/*
 * Builds the two labels that every key/value detail row uses, and gives subclasses show to set
 * both texts in one call. It also provides static formatters that read a JSON value as text before
 * turning it into a date-time or a spaced code.
 */
#include "orders/OrdersDetailKeyValueTCell.h"

#include "core/NSString_CreateNewString.h"
#include "core/ServerTimeText.h"
#include "orders/OrderFormViews.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

OrdersDetailKeyValueTCell::OrdersDetailKeyValueTCell(const char* reuseIdentifier, double height, int valueLines)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    // The key spans x 10 to 100. The value starts at 105 and is the screen width less 135 wide, so
    // it ends 30 points before the edge, where the arrow cell puts its indicator. On a 375-wide
    // screen, for example, the value is 240 wide. Both labels are as high as the row.
    keyLabel = OrderFormViews::label({10, 0, 90, height}, 15, keyColour());
    valueLabel = OrderFormViews::label({105, 0, width - 135, height}, 15, OrderFormViews::valueGrey());
    valueLabel->setNumberOfLines(valueLines);
    contentView()->addSubview(keyLabel);
    contentView()->addSubview(valueLabel);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void OrdersDetailKeyValueTCell::show(const std::string& key, const std::string& value)
{
    keyLabel->setText(key);
    valueLabel->setText(value);
}

std::string OrdersDetailKeyValueTCell::timeText(const nlohmann::json& value)
{
    return ServerTimeText::displayText(platform::json::textValue(value));
}

std::string OrdersDetailKeyValueTCell::codeText(const nlohmann::json& value)
{
    return NSString_CreateNewString::addSpaceToString(platform::json::textValue(value), 3, 1);
}

platform::Color OrdersDetailKeyValueTCell::keyColour()
{
    return platform::Color::rgb255(50, 50, 50);
}
