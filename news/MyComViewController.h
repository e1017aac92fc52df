#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/MyActiveDelegate.h"
#include "core/PagedList.h"
#include "news/ComListVO.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class MyActiveView;
struct NewsListVO;

namespace platform {
class FormRequest;
class TableView;
} // namespace platform

// The reader's comments ("我的评论") and the comments on them ("评论我的"),
// in two tabs of pages. A row opens what was commented: a shop or goods page,
// an article, an activity's sign-up page or a web page.
//
// The two tabs are the segments of one paged list (PagedList): a reply is
// applied only to the tab and refresh it answers, so a quick tab change never
// shows the other tab's comments. Requests end with the screen.
class MyComViewController : public BaseViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate,
                            public MyActiveDelegate,
                            public PagedListDelegate<ComListVO> {
public:
    static constexpr int kPageSize = 15;

    std::string className() const override { return "MyComViewController"; }

    void viewDidLoad() override;

    const std::vector<std::shared_ptr<ComListVO>>& comments() const { return shownRows(list_); }
    int page() const { return list_->pageNumber(); }
    int currentTab() const { return list_->shownSegment(); }
    const std::shared_ptr<PagedList<ComListVO>>& paging() const { return list_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MyActiveView>& tabHeader() const { return tabHeader_; }

    void headerRereshing();
    void footerRereshing();
    void MyActiveViewdidSelect(int index) override;

    // A page of "me" (tab 0) or "other" (tab 1).
    std::shared_ptr<platform::FormRequest> pageRequest(int tab, int page) override;
    // A refusal or a reply that cannot be read changes no row.
    ListPage<ComListVO> readPage(int tab, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int tab, int page, platform::FormRequest& request) override;

    // The article a comment names: its record, with the counts of an
    // ArticleRead link that carries all of its values.
    static std::shared_ptr<NewsListVO> articleOf(const ComListVO& comment);

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    void open(const ComListVO& comment);

    std::shared_ptr<MyActiveView> tabHeader_;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<PagedList<ComListVO>> list_;
};
