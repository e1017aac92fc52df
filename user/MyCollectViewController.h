#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/MyActiveDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class DuzedudaZozaSearchShopsListModel;
class MyActiveView;
class MyDefaultViewController;

namespace platform {
class FormRequest;
class Hud;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// "我的收藏": the reader's favourites under four tabs. "新闻" and "政务" show
// the favourite articles in the child list; "店铺" and "商品" show the
// favourite shops and goods in the screen's own table, fifteen a page, where a
// tap opens the mall's shop or goods page and a swipe removes the favourite.
//
// A reply applies only to the tab and the list it was asked for: every tab
// choice and every pull-down starts a new generation, and a reply of an older
// one is dropped, so a late shops reply never fills the goods tab.
class MyCollectViewController : public BaseViewController,
                                public MyActiveDelegate,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate {
public:
    static constexpr const char* kClassName = "MyCollectViewController";
    static constexpr int kPageSize = 15;
    enum Tab { NewsTab = 0, GovTab = 1, ShopsTab = 2, GoodsTab = 3 };

    ~MyCollectViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;

    void MyActiveViewdidSelect(int index) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void commitEditingStyle(platform::TableView& tableView, platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& indexPath) override;

    // The address of the favourite articles of a kind (4 news, 710
    // government), ending with "Page=" for the child to add the page.
    static std::string favouriteArticlesUrl(int typeValue);

    void headerRereshing();
    void footerRereshing();

    std::shared_ptr<MyActiveView> myActiveView;
    std::shared_ptr<MyDefaultViewController> classesVC;
    std::shared_ptr<platform::TableView> activeTableView;
    int TypeTag = NewsTab;
    int CollePage = 0;
    int ParPage = 0;
    std::vector<std::shared_ptr<DuzedudaZozaSearchShopsListModel>> myActiveArray;
    std::shared_ptr<platform::Hud> weakProgressHUD;

private:
    void addSubViewController();
    void pullUpLoadMore();
    void pullDownRefresh();
    void getMerchantsByUserRequest();
    void getQueryFavoriteProductRequest();
    void requestMallList(const std::string& path, const std::vector<std::pair<std::string, std::string>>& query,
                         int page);
    void mallListFinished(platform::FormRequest& request);
    void mallListFailed(platform::FormRequest& request);
    bool settleMallList(const platform::FormRequest& request);
    // The page number of the list on show.
    int* currentPage();
    void DeleteCollectionRequest(const std::shared_ptr<DuzedudaZozaSearchShopsListModel>& record, int row);
    void restoreRemoved(int generation, int row, const std::shared_ptr<DuzedudaZozaSearchShopsListModel>& record);
    void endRefreshing();
    void hideProgress();

    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    std::vector<std::shared_ptr<platform::FormRequest>> listRequests_;
    int generation_ = 0;
    bool loadingPage_ = false;
};
