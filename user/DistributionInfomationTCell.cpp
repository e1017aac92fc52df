/*
 * A table cell that builds its caption, contact and address labels once, with widths taken from
 * the screen, and fills them from a contacts record in setModel.
 */
#include "user/DistributionInfomationTCell.h"

#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

DistributionInfomationTCell::DistributionInfomationTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    const auto grey = OrderFormViews::valueGrey();
    // Values start at x 110 and end 15 pt from the right: a 375 pt screen gives them 250 pt.
    keyLabel = OrderFormViews::label({15, 7, 100, 20}, 15, grey, "配送信息");
    contactLabel = OrderFormViews::label({110, 7, width - 125, 20}, 15, grey);
    addressLabel = OrderFormViews::label({110, 31, width - 125, 44}, 14, grey);
    // The address may take two lines within its 44 pt.
    addressLabel->setNumberOfLines(2);
    contentView()->addSubview(keyLabel);
    contentView()->addSubview(contactLabel);
    contentView()->addSubview(addressLabel);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void DistributionInfomationTCell::setModel(std::shared_ptr<SubmitOrdersContactsModel> record)
{
    model = std::move(record);
    // A null record keeps the texts the cell showed before.
    if (!model)
        return;
    // "A" and "B" show as "A B"; "A" alone shows as "A"; two empty parts show nothing.
    const std::string name = platform::json::textValue(model->Name);
    const std::string phone = platform::json::textValue(model->PhoneNum);
    // An order without an address shows empty texts, not a lone blank.
    contactLabel->setText(name.empty() || phone.empty() ? name + phone : name + " " + phone);
    addressLabel->setText(platform::json::textValue(model->Address));
}
