#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orders/ConsigneeFormViewController.h"

namespace platform {
class AlertView;
class Button;
class FormRequest;
class TableView;
} // namespace platform

// The coin exchange form "提交订单" for one coin goods, whose id the goods page
// sets before the push. It loads the goods and the reader's addresses
// together and shows the goods with its price in coins, the count and the
// total; goods delivered to an address also get the consignee (with the list
// of addresses and the entry to add one) and a remark. After the reader
// confirms the coins to spend, it creates the exchange order and opens the
// exchange-success page. There is no payment step: the coins are the price.
class OrangeCoinSubmitOrdersViewController : public ConsigneeFormViewController {
public:
    static constexpr int kOrderTag = 600;

    std::string className() const override { return "OrangeCoinSubmitOrdersViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;

    // Asks the reader to confirm the coins the exchange will cost.
    void handleConfirmPaymentAction(platform::Button& confirmButton) override;
    // The answer to that question: "确认" (index 1) sends the order.
    void exchangeQuestionAnswered(platform::AlertView& alert, int buttonIndex);

protected:
    void parseOwnReply(platform::FormRequest& request, const nlohmann::json& reply) override;

private:
    // What a row of the table shows.
    enum class Row { Empty, HeadConsignee, AddAddress, ListedConsignee, Goods, Count, Total, Remark, Confirm };
    Row rowAt(const platform::IndexPath& indexPath) const;

    void submitOrder(const std::string& count, const std::string& price);
    void exchangeOK();

    // The count and the coins of the exchange the reader was asked to confirm:
    // the order sends exactly what the question showed.
    std::string askedCount_;
    std::string askedPrice_;
};
