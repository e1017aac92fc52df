#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "news/ScreenRequests.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "user/OrangeCoinStoreModel.h"

namespace platform {
class FormRequest;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// The exchange records "兑换记录": the coin goods the signed-in reader has
// exchanged, 15 to a page, in the server's order ("User/QueryMyIntegralOrders").
// A row opens the coin order detail of its exchange.
//
// A pull-down asks for page 1 again and replaces the rows when its reply comes;
// a pull-up asks for the page after the last one asked for, also after an empty
// page. The table shows a reply's rows one second after the reply. A reply is
// applied only to the refresh it answers: a page still on its way when a
// pull-down starts is dropped, and a pull-up made while a page loads asks for
// nothing. Requests end with the screen.
class MyRecordViewController : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
public:
    static constexpr int kPageSize = 15;
    // The rows of a reply show this long after it.
    static constexpr double kShowDelay = 1.0;

    std::string className() const override { return "MyRecordViewController"; }

    void viewDidLoad() override;

    void headerRereshing();
    void footerRereshing();
    void getMyRecordListRequest();

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    // Opens the coin order detail with the row's order id.
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<OrangeCoinStoreModel>>& myRecordArray() const { return myRecordArray_; }
    int pageIndex() const { return pageIndex_; }
    const std::shared_ptr<platform::TableView>& myRecordTableView() const { return myRecordTableView_; }

private:
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    bool isCurrent(const platform::FormRequest& request) const;
    void showReply();
    void endRefreshing();

    std::vector<std::shared_ptr<OrangeCoinStoreModel>> myRecordArray_;
    int pageIndex_ = 1;
    std::shared_ptr<platform::TableView> myRecordTableView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    // Raised by every pull-down; a reply of an older one is dropped.
    int generation_ = 0;
    std::weak_ptr<platform::FormRequest> running_;
    ScreenRequests requests_;
};
