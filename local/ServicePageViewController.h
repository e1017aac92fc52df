#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/NewsListVO.h"
#include "local/ServiceLinkGroup.h"
#include "local/servicePageDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class FormRequest;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// The government and enterprise window "政企之窗", pushed from the news home
// with nothing set: a paged list of the window's articles whose first page puts
// the window's grid of service links as one row right after its top items.
// Every pull-down asks for the links and the first page side by side; a
// pull-up asks for the next page.
//
// A pull-down starts the list anew: replies to requests made before it are
// dropped, and a pull-up made while the first page loads waits for it, so the
// rows always match the page counter. The requests end with the screen.
class ServicePageViewController : public BaseViewController,
                                  public servicePageDelegate,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate {
public:
    static constexpr int kPageSize = 15;
    // The opening screen's code that the vote page is given.
    static constexpr unsigned kVoteOpener = 5;

    ~ServicePageViewController() override;
    std::string className() const override { return "ServicePageViewController"; }

    void viewDidLoad() override;

    void pullDownRefresh();
    void pullUpLoadMore();
    void headerRereshing();
    void footerRereshing();
    void getGovWindowTypeListRequest();
    void requestGovWindowListFinished(platform::FormRequest& request);
    void requestGovWindowListFailed(platform::FormRequest& request);
    void tableViewPullDownRequest();
    void requestNewsListFinished(platform::FormRequest& request);
    void requestNewsListFailed(platform::FormRequest& request);

    void serviceActiveActions(const std::shared_ptr<FoundClassifyVO>& link) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    // Marks the article read, greys its titles and opens it; the grid row does nothing.
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The page number the next list request sends; 1 is the first page.
    int offset = 1;
    // The window's link groups, shown in the grid row.
    std::vector<ServiceLinkGroup> defaultModelArray;
    // The rows in display order; the grid row's place holds an empty record.
    std::vector<std::shared_ptr<NewsListVO>> servicePageArray;
    // The grid row's position, once a first page has come.
    int index = 0;

    bool hasGridRow() const { return hasGridRow_; }
    bool isGridRow(int row) const { return hasGridRow_ && row == index; }
    const std::shared_ptr<platform::TableView>& serviceTableView() const { return serviceTableView_; }
    void setServiceTableView(std::shared_ptr<platform::TableView> table) { serviceTableView_ = std::move(table); }

private:
    void startRequest(const std::shared_ptr<platform::FormRequest>& request);
    // Whether the request is one this screen still waits for; it is forgotten either way.
    bool takeCurrent(platform::FormRequest& request);
    void endRefreshing();

    std::shared_ptr<platform::TableView> serviceTableView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    bool hasGridRow_ = false;
    // Raised by every pull-down; a request carries the value it was made under.
    int listGeneration_ = 0;
    bool loadingFirstPage_ = false;
    bool pullUpWaiting_ = false;
    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
};
