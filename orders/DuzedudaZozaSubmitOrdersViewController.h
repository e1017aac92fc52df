#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orders/ConsigneeFormViewController.h"
#include "orders/payDelegate.h"

class payView;

namespace platform {
class Button;
class FormRequest;
class Hud;
class RequestQueue;
class TableView;
} // namespace platform

// The mall's order form "提交订单" for one goods item, whose id the opener sets
// before the push. It loads the goods and the user's addresses together, shows
// the goods with quantity, freight, subtotal and order total, a consignee to
// choose and a message for the shop (goods delivered to an address only),
// creates the order, and then pays it through the payment chooser or, for an
// order that costs nothing, goes straight to the payment-success page.
class DuzedudaZozaSubmitOrdersViewController : public ConsigneeFormViewController, public payDelegate {
public:
    static constexpr int kFreeOrderTag = 3000;

    ~DuzedudaZozaSubmitOrdersViewController() override;
    std::string className() const override { return "DuzedudaZozaSubmitOrdersViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;

    void handleConfirmPaymentAction(platform::Button& confirmButton) override;
    void PayMoneyAction(const std::string& payWay) override;

    void payOK(const platform::Notification& notification);

    std::shared_ptr<payView> payView_;
    nlohmann::json payWays = nlohmann::json::array();

protected:
    void parseOwnReply(platform::FormRequest& request, const nlohmann::json& reply) override;

private:
    // What a row of the table shows.
    enum class Row { Empty, HeadConsignee, AddAddress, ListedConsignee, Goods, Quantity, Money, Coupon, Message, Confirm };
    Row rowAt(const platform::IndexPath& indexPath) const;
    // The section of the closed physical-goods table that a section stands for.
    int closedSection(int section) const;

    void parseOrder(const nlohmann::json& reply);
    void parseFreeOrder(const nlohmann::json& reply);
    void systemError();

    platform::ObserverToken payObserver_;
};
