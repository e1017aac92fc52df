#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "local/FoundClassifyVO.h"
#include "local/FoundListVO.h"
#include "core/PagedList.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class FormRequest;
class TableView;
} // namespace platform

// The entries of one category of the local service directory, page by page:
// a pull-down loads the first page anew, a pull-up the next; a tapped entry
// opens its page. The opener sets the category before the push.
//
// A paged list (PagedList): a page the server refuses, or that does not come,
// is asked for again by the next pull-up, an empty one stays counted. A
// pull-down starts the list anew: replies to earlier requests are dropped, and
// a pull-up made while a page loads waits for it.
class FoundClassifyViewController : public BaseViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate,
                                    public PagedListDelegate<FoundListVO> {
public:
    static constexpr int kPageSize = 15;
    static constexpr double kRowHeight = 90;

    std::string className() const override { return "FoundClassifyViewController"; }

    void viewDidLoad() override;

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    ListPage<FoundListVO> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The category shown; set by the opener.
    std::shared_ptr<FoundClassifyVO> foundClassifyVO;
    // The entries loaded so far, in server order.
    const std::vector<std::shared_ptr<FoundListVO>>& foundListArray() const { return shownRows(list_); }
    const std::shared_ptr<PagedList<FoundListVO>>& paging() const { return list_; }
    const std::shared_ptr<platform::TableView>& foundListTableView() const { return foundListTableView_; }

private:
    std::shared_ptr<platform::TableView> foundListTableView_;
    std::shared_ptr<PagedList<FoundListVO>> list_;
};
