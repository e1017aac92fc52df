#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "core/MyActiveDelegate.h"
#include "core/PagedList.h"
#include "local/FoundActiveVO.h"
#include "news/ScreenRequests.h"
#include "platform/ui/SwipeableTableViewCellDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class MyActiveView;

namespace platform {
class Button;
class FormRequest;
class TableView;
} // namespace platform

// "我的活动": the signed-in reader's activities in two tabs of pages, the
// favourites ("收藏活动") and the joined ones ("参与活动"). A favourite row
// swipes open to "取消收藏", which removes it at once; when the server refuses
// or the removal fails, the row comes back to the list it left, if that list
// still shows. A row opens the activity's sign-up or vote page.
//
// The two tabs are the segments of one paged list (PagedList): a reply is
// applied only to the tab and refresh it answers, as the page it asked for,
// the joined tab's a second after its reply; its overlay and indicators end
// with its own request. Requests end with the screen.
class MyActivitieViewController : public BaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public platform::SwipeableTableViewCellDelegate,
                                  public MyActiveDelegate,
                                  public PagedListDelegate<FoundActiveVO> {
public:
    static constexpr int kPageSize = 15;
    static constexpr int kFavouritesTab = 0;
    static constexpr int kJoinedTab = 1;

    std::string className() const override { return "MyActivitieViewController"; }

    void viewDidLoad() override;

    const std::vector<std::shared_ptr<FoundActiveVO>>& myActiveArray() const { return shownRows(list_); }
    int CollePage() const { return list_->pageNumber(kFavouritesTab); }
    int ParPage() const { return list_->pageNumber(kJoinedTab); }
    int TypeTag() const { return list_->shownSegment(); }
    const std::shared_ptr<PagedList<FoundActiveVO>>& paging() const { return list_; }
    const std::shared_ptr<platform::TableView>& activeTableView() const { return activeTableView_; }
    const std::shared_ptr<MyActiveView>& myActiveView() const { return myActiveView_; }

    std::shared_ptr<platform::FormRequest> pageRequest(int tab, int page) override;
    // A refused page changes no row and is asked for again next time.
    ListPage<FoundActiveVO> readPage(int tab, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageShown(int tab, int page, ListState::Outcome outcome) override;
    void MyActiveViewdidSelect(int index) override;

    // The utility buttons of a favourite row: "取消收藏" in red.
    static std::vector<std::shared_ptr<platform::Button>> rightButtons();
    // Asks the server to remove the activity from the reader's favourites.
    void DeleteCollectionRequest(const std::shared_ptr<FoundActiveVO>& activity);

    void didTriggerRightUtilityButtonWithIndex(platform::SwipeableTableViewCell& cell, int index) override;
    bool shouldHideUtilityButtonsOnSwipe(platform::SwipeableTableViewCell& cell) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    void removalAnswered(const std::shared_ptr<FoundActiveVO>& activity, std::size_t row, int generation, bool failed,
                         platform::FormRequest& request);
    void restoreFavourite(const std::shared_ptr<FoundActiveVO>& activity, std::size_t row, int generation);

    std::shared_ptr<platform::TableView> activeTableView_;
    std::shared_ptr<MyActiveView> myActiveView_;
    std::shared_ptr<PagedList<FoundActiveVO>> list_;
    // Raised by every tab change and every first page shown: a refused removal
    // of an older list no longer has a place in the list shown.
    int generation_ = 0;
    ScreenRequests requests_;
};
