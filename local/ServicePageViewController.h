#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/NewsListVO.h"
#include "core/PagedList.h"
#include "local/ServiceLinkGroup.h"
#include "local/servicePageDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class FormRequest;
class TableView;
} // namespace platform

// The government and enterprise window "政企之窗", pushed from the news home
// with nothing set: a paged list of the window's articles whose first page puts
// the window's grid of service links as one row right after its top items.
// Every pull-down asks for the links and the first page side by side; a
// pull-up asks for the next page.
//
// The list is a paged list (PagedList): a pull-down starts it anew, dropping
// the replies of requests made before it, and a pull-up made while a page
// loads waits for it, so pages come in their order. A page that brings no
// items stays counted. The requests end with the screen.
class ServicePageViewController : public BaseViewController,
                                  public servicePageDelegate,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public PagedListDelegate<NewsListVO> {
public:
    static constexpr int kPageSize = 15;
    // The opening screen's code that the vote page is given.
    static constexpr unsigned kVoteOpener = 5;

    ~ServicePageViewController() override;
    std::string className() const override { return "ServicePageViewController"; }

    void viewDidLoad() override;

    void getGovWindowTypeListRequest();
    void requestGovWindowListFinished(platform::FormRequest& request);
    void requestGovWindowListFailed(platform::FormRequest& request);
    // The list request of `page`.
    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    // Page 1 puts the top items, the grid row and its list items in place of the rows.
    ListPage<NewsListVO> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;
    // The links come again with every pull-down, beside the list's page 1.
    void pulledDown() override;

    void serviceActiveActions(const std::shared_ptr<FoundClassifyVO>& link) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    // The article of a row; none for the grid row, whose height follows from the service groups.
    const void* recordForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    // Marks the article read, greys its titles and opens it; the grid row does nothing.
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The window's link groups, shown in the grid row.
    std::vector<ServiceLinkGroup> defaultModelArray;
    // The rows in display order; the grid row's place holds an empty record.
    const std::vector<std::shared_ptr<NewsListVO>>& servicePageArray() const { return shownRows(list_); }
    const std::shared_ptr<PagedList<NewsListVO>>& paging() const { return list_; }
    // The grid row's position, once a first page has come.
    int index = 0;

    bool hasGridRow() const { return hasGridRow_; }
    bool isGridRow(int row) const { return hasGridRow_ && row == index; }
    const std::shared_ptr<platform::TableView>& serviceTableView() const { return serviceTableView_; }
    void setServiceTableView(std::shared_ptr<platform::TableView> table) { serviceTableView_ = std::move(table); }

private:
    std::shared_ptr<platform::TableView> serviceTableView_;
    std::shared_ptr<PagedList<NewsListVO>> list_;
    bool hasGridRow_ = false;
    // The link request of the last pull-down; a newer one replaces it.
    std::shared_ptr<platform::FormRequest> linksRequest_;
};
