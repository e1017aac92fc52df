#pragma once

#include <memory>
#include <string>

#include "core/CoinOrderScreen.h"
#include "user/CoinOrderPageViewController.h"

// The screen "订单详情" of one coin exchange order: its rows, in the layout of
// goods delivered to an address or of a coupon with its exchange code, and
// the exchange notice. The goods row opens the coin goods page; the order
// number row shows the number in an alert.
class OrangeCoinOrdersDetailViewController : public CoinOrderPageViewController, public CoinOrderScreen {
public:
    std::string className() const override { return "OrangeCoinOrdersDetailViewController"; }

    void setOrderId(const std::string& id) override { orderId = id; }

    void viewDidLoad() override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    enum class Row { Line, Remark, Total };
    Row rowAt(const platform::IndexPath& indexPath) const;
    // The row of the order number in the layout shown.
    int orderNumberRow() const { return order.isDeliveredGoods() ? 8 : 5; }
    // Writes the notice shown for a blank one into the order.
    void fillBlankNotice();
};
