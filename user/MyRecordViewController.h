#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/PagedList.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "user/OrangeCoinStoreModel.h"

namespace platform {
class TableView;
}

// The exchange records "兑换记录": the coin goods the signed-in reader has
// exchanged, 15 to a page, in the server's order ("User/QueryMyIntegralOrders").
// A row opens the coin order detail of its exchange.
//
// A pull-down asks for page 1 again and replaces the rows when its reply
// shows; a pull-up asks for the page after the last one counted, an empty or
// refused page counted too. A reply's rows show one second after the reply:
// the records a tap opens change in that same step, with the table.
class MyRecordViewController : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public PagedListDelegate<OrangeCoinStoreModel> {
public:
    static constexpr int kPageSize = 15;
    // The rows of a reply show this long after it.
    static constexpr double kShowDelay = 1.0;

    std::string className() const override { return "MyRecordViewController"; }

    void viewDidLoad() override;

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    ListPage<OrangeCoinStoreModel> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    // Opens the coin order detail with the row's order id.
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<OrangeCoinStoreModel>>& myRecordArray() const { return shownRows(list_); }
    const std::shared_ptr<PagedList<OrangeCoinStoreModel>>& paging() const { return list_; }
    const std::shared_ptr<platform::TableView>& myRecordTableView() const { return myRecordTableView_; }

private:
    std::shared_ptr<platform::TableView> myRecordTableView_;
    std::shared_ptr<PagedList<OrangeCoinStoreModel>> list_;
};
