/*
 * Builds the consignee row's views once in the constructor and fills them per record in setModel.
 * The arrow button forwards its press through handleMoreAddressAction to the weak delegate. Layout
 * uses fixed points, with the right-hand widths taken from the screen width. setModel decides from
 * the record's section whether the arrow shows and whether the row highlights.
 */
#include "orders/SubmitOrdersContactsTCell.h"

#include <numbers>

#include "orders/OrderFormViews.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "orders/SubmitOrdersContactsTCellDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SubmitOrdersContactsTCell::SubmitOrdersContactsTCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier)
{
    // The width is read once, at construction, so a later change of screen width does not re-lay
    // the row. With a 375-point screen the phone label is 165 wide and ends at 325, and the arrow
    // spans 331 to 365.
    const double width = platform::Device::screenSize().width;
    const auto text = platform::Color::rgb255(50, 50, 50);
    contactsView = std::make_shared<platform::ImageView>(platform::Rect{10, 12, 16, 16});
    contactNameLabel = OrderFormViews::label({32, 10, 120, 20}, 15, text);
    telephoneLabel = OrderFormViews::label({160, 10, width - 210, 20}, 15, text);
    locationView = std::make_shared<platform::ImageView>(platform::Rect{10, 42, 16, 16});
    addressLabel = OrderFormViews::label({32, 36, width - 82, 40}, 13, OrderFormViews::valueGrey());
    addressLabel->setNumberOfLines(2);
    moreButton = std::make_shared<platform::Button>(platform::Rect{width - 44, 26, 34, 30});
    // The button is rotated by pi, half a turn, so its arrow image points the opposite way.
    moreButton->setTransform(platform::AffineTransform::rotation(std::numbers::pi));
    moreButton->setImage(OrderFormViews::themeTinted("arrow_highlighted"));
    moreButton->addAction(platform::ControlEvent::TouchUpInside,
                          [this](platform::Control&) { handleMoreAddressAction(); });
    contactsView->setImage(OrderFormViews::themeTinted("contacts"));
    locationView->setImage(OrderFormViews::themeTinted("location"));
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{
             contactsView, contactNameLabel, telephoneLabel, locationView, addressLabel, moreButton})
        contentView()->addSubview(view);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void SubmitOrdersContactsTCell::setModel(std::shared_ptr<SubmitOrdersContactsModel> record)
{
    model = std::move(record);
    // No record counts as the head, so the arrow shows and the row does not highlight. Any section
    // other than 0 is a row of the open address list, which highlights gray and hides the arrow.
    const bool head = !model || model->indexPath.section == 0;
    setSelectionStyle(head ? platform::TableViewCellSelectionStyle::None : platform::TableViewCellSelectionStyle::Gray);
    moreButton->setHidden(!head);
    // A reused row never keeps another address's texts.
    contactNameLabel->setText(model ? platform::json::textValue(model->Name) : "");
    telephoneLabel->setText(model ? platform::json::textValue(model->PhoneNum) : "");
    addressLabel->setText(model ? platform::json::textValue(model->Address) : "");
}

void SubmitOrdersContactsTCell::handleMoreAddressAction()
{
    // The delegate is weak, so a press after its owner has gone is ignored.
    if (auto owner = delegate.lock())
        owner->handleAction(*moreButton);
}
