#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class OrdersClassifyModel;

namespace platform {
class TableView;
}

// The page "支付成功" after a confirmed payment of a mall order: the success
// header and the order's summary, by the kind of goods either the freight and
// the total (physical goods, goodsType 1) or the validity, the voucher code and
// the total. Back leaves the order screens behind, for the stack's root.
class DuzedudaZozaPayOKViewController : public BaseViewController,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate {
public:
    std::string className() const override { return "DuzedudaZozaPayOKViewController"; }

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

    // Set by the opener before the push.
    std::shared_ptr<OrdersClassifyModel> ordersModel;
    int goodsType = 0;

    std::shared_ptr<platform::TableView> tableView;

    // Row titles and values in three groups, built once on first use.
    const std::vector<std::vector<std::string>>& keys();
    const std::vector<std::vector<std::string>>& values();

private:
    bool isMaterial() const { return goodsType == 1; }
    // The group and the entry in it that a row of the table shows.
    std::pair<std::size_t, std::size_t> entryAt(const platform::IndexPath& indexPath) const;

    std::vector<std::vector<std::string>> keys_;
    std::vector<std::vector<std::string>> values_;
};
