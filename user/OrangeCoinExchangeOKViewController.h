#pragma once

#include <memory>
#include <string>
#include <vector>

#include "user/CoinOrderPageViewController.h"

class ExchangeOKOrderModel;


// The page "兑换成功" after a coin exchange: the success header, then the new
// order fetched from the server: goods, order number and exchange time with
// either the delivery address (goods delivered to an address) or the valid
// time and the exchange code (a coupon), and the coins spent. Back leaves the
// whole exchange for the root of the stack.
class OrangeCoinExchangeOKViewController : public CoinOrderPageViewController {
public:
    std::string className() const override { return "OrangeCoinExchangeOKViewController"; }

    void viewDidLoad() override;
    void baseBack() override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& tableView, int section) override;

    // The row captions, one list per section.
    static const std::vector<std::vector<std::string>>& keys();
    // The row values, one list per section, built once from the order.
    const std::vector<std::vector<std::string>>& values();
    // The row values of an order: goods, order number, exchange time and
    // valid time; the exchange code; the coins paid.
    static std::vector<std::vector<std::string>> valuesOf(const ExchangeOKOrderModel& order);

protected:
    void orderArrived() override;

private:
    enum class Row { Plain, Delivery, Total };
    Row rowAt(const platform::IndexPath& indexPath) const;

    std::vector<std::vector<std::string>> values_;
};
