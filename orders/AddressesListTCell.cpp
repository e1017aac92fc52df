/*
 * Lays out one address row at fixed positions that follow the screen width: contact icon, name,
 * phone, a bordered default mark, location icon, a two-line address and an edit button, all in
 * theme or grey colours. setModel fills the texts from the record's JSON values and shows the mark
 * only for the default address. The edit button asks the enclosing table for the row's current
 * index path before telling the delegate.
 */
#include "orders/AddressesListTCell.h"

#include "core/RQAppDelegate.h"
#include "orders/AddressesListTCellDelegate.h"
#include "orders/AddressesListTModel.h"
#include "orders/OrderFormViews.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

const platform::Color kAddressTextGrey = platform::Color::rgb255(50, 50, 50);

} // namespace

AddressesListTCell::AddressesListTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    const double width = platform::Device::screenSize().width;
    contactsView = std::make_shared<platform::ImageView>(platform::Rect{12, 13, 16, 16});
    contactsView->setImage(OrderFormViews::themeTinted("contacts"));
    contactsNameLabel = OrderFormViews::label({34, 10, 110, 22}, 15, kAddressTextGrey);
    telephoneLabel = OrderFormViews::label({146, 10, 120, 22}, 15, kAddressTextGrey);
    // The mark sits 110 pt from the right edge. On a 375 pt screen it spans x 265 to 305, which is
    // 14 pt before the edit button at x 319.
    defaultLabel = OrderFormViews::label({width - 110, 12, 40, 18}, 12, RQAppDelegate::getChooseColor(), "默认");
    defaultLabel->setTextAlignment(platform::TextAlignment::Center);
    defaultLabel->setBorderWidth(0.5);
    defaultLabel->setBorderColor(RQAppDelegate::getChooseColor());
    locationView = std::make_shared<platform::ImageView>(platform::Rect{12, 46, 16, 16});
    locationView->setImage(OrderFormViews::themeTinted("location"));
    // The address starts at x 34 and is width minus 100 wide, so it ends at width minus 66, just
    // short of the edit button at width minus 56.
    addressLabel = OrderFormViews::label({34, 38, width - 100, 36}, 13, OrderFormViews::valueGrey());
    addressLabel->setNumberOfLines(2);
    editButton = std::make_shared<platform::Button>(platform::Rect{width - 56, 21, 44, 44});
    editButton->setImage(OrderFormViews::themeTinted("edit"));
    // The button lives inside this row, so its action cannot outlive it.
    editButton->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { handleEdit(); });
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{
             contactsView, contactsNameLabel, telephoneLabel, defaultLabel, locationView, addressLabel, editButton})
        contentView()->addSubview(view);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void AddressesListTCell::setModel(std::shared_ptr<AddressesListTModel> record)
{
    model = std::move(record);
    // A null record leaves the labels showing whatever the row held before.
    if (!model)
        return;
    contactsNameLabel->setText(platform::json::textValue(model->Name));
    telephoneLabel->setText(platform::json::textValue(model->PhoneNum));
    addressLabel->setText(platform::json::textValue(model->Address));
    defaultLabel->setHidden(!model->isDefaultAddress());
}

void AddressesListTCell::handleEdit()
{
    auto owner = delegate.lock();
    if (!owner)
        return;
    // The row's place now, asked of its table: rows above it may have gone
    // since it was filled.
    for (auto view = superview(); view; view = view->superview())
        if (auto table = std::dynamic_pointer_cast<platform::TableView>(view)) {
            // No index path means the table no longer shows this row, and the tap is then dropped.
            if (auto indexPath = table->indexPathForCell(*this))
                owner->handleEditAction(*editButton, *indexPath);
            // The search stops at the first table found up the view chain, whether or not it finds
            // the row.
            return;
        }
}
