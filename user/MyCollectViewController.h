#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/PagedList.h"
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
// The shops and the goods are the two segments of one paged list (PagedList):
// a reply applies only to the tab and the list it was asked for, so a late
// shops reply never fills the goods tab, and the rows drawn are always those
// a tap or a swipe acts on. An empty or refused page stays counted.
class MyCollectViewController : public BaseViewController,
                                public MyActiveDelegate,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public PagedListDelegate<DuzedudaZozaSearchShopsListModel> {
public:
    static constexpr const char* kClassName = "MyCollectViewController";
    static constexpr int kPageSize = 15;
    enum Tab { NewsTab = 0, GovTab = 1, ShopsTab = 2, GoodsTab = 3 };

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

    // The segments of the shop and goods list: the tab minus ShopsTab.
    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    ListPage<DuzedudaZozaSearchShopsListModel> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageShown(int segment, int page, ListState::Outcome outcome) override;

    std::shared_ptr<MyActiveView> myActiveView;
    std::shared_ptr<MyDefaultViewController> classesVC;
    std::shared_ptr<platform::TableView> activeTableView;
    int TypeTag = NewsTab;
    // The shops or goods on show, none while an article tab shows.
    const std::vector<std::shared_ptr<DuzedudaZozaSearchShopsListModel>>& myActiveArray() const;
    const std::shared_ptr<PagedList<DuzedudaZozaSearchShopsListModel>>& paging() const { return list_; }

private:
    void addSubViewController();
    void DeleteCollectionRequest(const std::shared_ptr<DuzedudaZozaSearchShopsListModel>& record, int row);
    void restoreRemoved(int generation, int row, const std::shared_ptr<DuzedudaZozaSearchShopsListModel>& record);

    std::shared_ptr<PagedList<DuzedudaZozaSearchShopsListModel>> list_;
    // Raised by every tab choice and every first page shown: a removal the
    // server did not make puts its row back only into the list it left.
    int generation_ = 0;
};
