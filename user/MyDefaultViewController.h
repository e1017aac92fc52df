#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/NewsListVO.h"
#include "core/PagedList.h"
#include "platform/ui/SwipeableTableViewCellDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"


namespace platform {
class Button;
class FormRequest;
class TableView;
} // namespace platform

// The reader's favourite articles of one kind, the child list of the
// favourites screen under its tabs "新闻" and "政务". The owner hands it the
// address of a list (ending with "Page="); it loads the list fifteen a page
// with pull-down refresh and pull-up for more, draws each item as an article
// row, opens a tapped item on the screen of its kind, and takes an item out of
// the favourites when the reader swipes its row and taps "取消收藏".
//
// The rows are a paged list (PagedList): replies apply only to the list they
// were asked for, so a reply for one tab never fills another; a reply's rows
// show half a second after it, with the table, so a tap or a swipe always
// acts on the item its row shows. An empty or refused page stays counted.
class MyDefaultViewController : public BaseViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public platform::SwipeableTableViewCellDelegate,
                                public PagedListDelegate<NewsListVO> {
public:
    static constexpr int kPageSize = 15;
    // The rows appear this long after their reply.
    static constexpr double kReplyDelay = 0.5;

    std::string className() const override { return "MyDefaultViewController"; }

    void viewDidLoad() override;

    // Shows a new list from its first page.
    void classTableViewRequestWithUrl(const std::string& url);

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    ListPage<NewsListVO> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageShown(int segment, int page, ListState::Outcome outcome) override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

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
    const std::vector<std::shared_ptr<NewsListVO>>& defaultModelArray() const { return shownRows(list_); }
    const std::shared_ptr<PagedList<NewsListVO>>& paging() const { return list_; }

private:
    void DeleteCollectionRequest(const std::shared_ptr<NewsListVO>& record, int row);
    void restoreRemoved(int generation, int row, const std::shared_ptr<NewsListVO>& record);

    // The address of the list shown, ending with "Page=".
    std::string url_;
    std::shared_ptr<PagedList<NewsListVO>> list_;
    // Raised by every new list and every first page shown: a removal the
    // server did not make puts its row back only into the list it left.
    int generation_ = 0;
};
