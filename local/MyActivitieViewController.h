#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "core/MyActiveDelegate.h"
#include "local/FoundActiveVO.h"
#include "news/ScreenRequests.h"
#include "platform/ui/SwipeableTableViewCellDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class MyActiveView;

namespace platform {
class Button;
class FormRequest;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// "我的活动": the signed-in reader's activities in two tabs of pages, the
// favourites ("收藏活动") and the joined ones ("参与活动"). A favourite row
// swipes open to "取消收藏", which removes it at once; when the server refuses
// or the removal fails, the row comes back to the list it left, if that list
// still shows. A row opens the activity's sign-up or vote page.
//
// A reply is applied only to the tab and refresh it answers, as the page it
// asked for; requests end with the screen.
class MyActivitieViewController : public BaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public platform::SwipeableTableViewCellDelegate,
                                  public MyActiveDelegate {
public:
    static constexpr int kPageSize = 15;
    static constexpr int kFavouritesTab = 0;
    static constexpr int kJoinedTab = 1;

    std::string className() const override { return "MyActivitieViewController"; }

    void viewDidLoad() override;

    const std::vector<std::shared_ptr<FoundActiveVO>>& myActiveArray() const { return myActiveArray_; }
    int CollePage() const { return CollePage_; }
    int ParPage() const { return ParPage_; }
    int TypeTag() const { return TypeTag_; }
    const std::shared_ptr<platform::TableView>& activeTableView() const { return activeTableView_; }
    const std::shared_ptr<MyActiveView>& myActiveView() const { return myActiveView_; }

    // The refresh header (the tab's first page) and the load-more footer (its next page).
    void headerRereshing();
    void footerRereshing();
    void getMyColleActivityRequest();
    void getMyParActivityRequest();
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
    void requestTab(int tab, const char* path);
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    void applyPage(int page, const nlohmann::json& data);
    bool isCurrent(const platform::FormRequest& request) const;
    int& pageOf(int tab) { return tab == kFavouritesTab ? CollePage_ : ParPage_; }
    void stepBack(int tab);
    // Page 1 of the list shown has answered, with rows or not.
    void firstPageAnswered(bool withRows);
    void endRefreshing();
    void showJoinedPage(int page, int generation, const nlohmann::json& data);
    void removalAnswered(const std::shared_ptr<FoundActiveVO>& activity, std::size_t row, int generation, bool failed,
                         platform::FormRequest& request);
    void restoreFavourite(const std::shared_ptr<FoundActiveVO>& activity, std::size_t row, int generation);

    std::shared_ptr<platform::TableView> activeTableView_;
    std::shared_ptr<MyActiveView> myActiveView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    int CollePage_ = 1;
    int ParPage_ = 1;
    int TypeTag_ = kFavouritesTab;
    std::vector<std::shared_ptr<FoundActiveVO>> myActiveArray_;
    // Raised by every refresh from page 1 and every tab change: a reply or a
    // refused removal of an older list no longer has a place in the list shown.
    int generation_ = 0;
    // While the first page of the list loads, a pull-up waits for it: a later
    // page that came first would go with the list that the first page replaces.
    bool loadingFirstPage_ = false;
    bool pullUpWaiting_ = false;
    ScreenRequests requests_;
};
