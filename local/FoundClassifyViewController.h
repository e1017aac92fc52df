#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "local/FoundClassifyVO.h"
#include "local/FoundListVO.h"
#include "local/ListPages.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class FormRequest;
class Hud;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// The entries of one category of the local service directory, page by page:
// a pull-down loads the first page anew, a pull-up the next; a tapped entry
// opens its page. The opener sets the category before the push.
//
// A page the server refuses, or that does not come, is asked for again by the
// next pull-up. A pull-down starts the list anew: replies to earlier requests
// are dropped, and a pull-up made while the first page loads waits for it.
class FoundClassifyViewController : public BaseViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate {
public:
    static constexpr int kPageSize = 15;
    static constexpr double kRowHeight = 90;

    std::string className() const override { return "FoundClassifyViewController"; }

    void viewDidLoad() override;

    void pullDownRefresh();
    void pullUpLoadMore();
    void headerRereshing();
    void footerRereshing();
    void getFoundListRequest();
    void getFoundListRequestFinished(platform::FormRequest& request);
    void getFoundListRequestFailed(platform::FormRequest& request);

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The category shown; set by the opener.
    std::shared_ptr<FoundClassifyVO> foundClassifyVO;
    // The entries loaded so far, in server order.
    std::vector<std::shared_ptr<FoundListVO>> foundListArray;
    // The page last asked for, from 1.
    int allPage = 1;
    const std::shared_ptr<platform::TableView>& foundListTableView() const { return foundListTableView_; }

private:
    // Ends the overlay and both refreshing strips.
    void endRequest();

    std::shared_ptr<platform::TableView> foundListTableView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    std::weak_ptr<platform::Hud> weakProgressHUD;
    ListPages pages_{allPage};
};
