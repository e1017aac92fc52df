#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "user/CoinOrderDetailReply.h"

class ExchangeOKOrderModel;

namespace platform {
class FormRequest;
class TableView;
} // namespace platform

// The page "兑换成功" after a coin exchange: the success header, then the new
// order fetched from the server: goods, order number and exchange time with
// either the delivery address (goods delivered to an address) or the valid
// time and the exchange code (a coupon), and the coins spent. Back leaves the
// whole exchange for the root of the stack.
class OrangeCoinExchangeOKViewController : public BaseViewController,
                                           public platform::TableViewDataSource,
                                           public platform::TableViewDelegate {
public:
    ~OrangeCoinExchangeOKViewController() override;
    std::string className() const override { return "OrangeCoinExchangeOKViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void baseBack() override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& tableView, int section) override;

    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);

    // Set by the opener before the push.
    std::string orderId;
    std::string token;
    CoinOrderDetailReply order;
    std::shared_ptr<platform::TableView> tableView;

    // The row captions, one list per section.
    static const std::vector<std::vector<std::string>>& keys();
    // The row values, one list per section, built once from the order.
    const std::vector<std::vector<std::string>>& values();
    // The row values of an order: goods, order number, exchange time and
    // valid time; the exchange code; the coins paid.
    static std::vector<std::vector<std::string>> valuesOf(const ExchangeOKOrderModel& order);

private:
    enum class Row { Plain, Delivery, Total };
    Row rowAt(const platform::IndexPath& indexPath) const;

    std::vector<std::vector<std::string>> values_;
    std::shared_ptr<platform::FormRequest> request_;
};
