#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "platform/ui/SwipeableTableViewCellDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

struct NewsListVO;

namespace platform {
class Button;
class FormRequest;
class Hud;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// The reader's favourite articles of one kind, the child list of the
// favourites screen under its tabs "新闻" and "政务". The owner hands it the
// address of a list (ending with "Page="); it loads the list fifteen a page
// with pull-down refresh and pull-up for more, draws each item as an article
// row, opens a tapped item on the screen of its kind, and takes an item out of
// the favourites when the reader swipes its row and taps "取消收藏".
//
// Replies apply only to the list they were asked for: every new list and
// every pull-down starts a new generation, and a reply of an older one is
// dropped, so a reply for one tab never fills another and a swipe always
// removes the item its row shows.
class MyDefaultViewController : public BaseViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public platform::SwipeableTableViewCellDelegate {
public:
    static constexpr int kPageSize = 15;
    // The rows appear this long after their reply.
    static constexpr double kReplyDelay = 0.5;

    ~MyDefaultViewController() override;
    std::string className() const override { return "MyDefaultViewController"; }

    void viewDidLoad() override;

    // Shows a new list from its first page.
    void classTableViewRequestWithUrl(const std::string& url);
    void headerRereshing(const std::string& url);
    void footerRereshing(const std::string& url);

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    void didTriggerRightUtilityButtonWithIndex(platform::SwipeableTableViewCell& cell, int index) override;
    bool shouldHideUtilityButtonsOnSwipe(platform::SwipeableTableViewCell& cell) override;

    // The swipe buttons of a row: "取消收藏" alone.
    static std::vector<std::shared_ptr<platform::Button>> rightButtons();

    std::shared_ptr<platform::TableView> newsTableView;
    std::vector<std::shared_ptr<NewsListVO>> defaultModelArray;
    int offset = 1;
    std::shared_ptr<platform::Hud> weakProgressHUD;

private:
    void pullUpLoadMore(const std::string& url);
    void pullDownRefresh(const std::string& url);
    void tableViewPullDownRequest(const std::string& url);
    void requestNewsListFinished(platform::FormRequest& request);
    void requestNewsListFailed(platform::FormRequest& request);
    // The rows of a good reply, or the end of a refused one, 0.5 s after it came.
    void applyReply(int generation, int page, bool success, std::vector<std::shared_ptr<NewsListVO>> rows);
    void DeleteCollectionRequest(const std::shared_ptr<NewsListVO>& record, int row);
    void restoreRemoved(int generation, int row, const std::shared_ptr<NewsListVO>& record);
    bool settlePage(const platform::FormRequest& request);
    void endRefreshing();
    void hideProgress();

    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    std::vector<std::shared_ptr<platform::FormRequest>> pageRequests_;
    int generation_ = 0;
    bool loadingPage_ = false;
};
