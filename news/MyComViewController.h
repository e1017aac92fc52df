#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/MyActiveDelegate.h"
#include "news/ComListVO.h"
#include "news/ScreenRequests.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class MyActiveView;
struct NewsListVO;

namespace platform {
class FormRequest;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// The reader's comments ("我的评论") and the comments on them ("评论我的"),
// in two tabs of pages. A row opens what was commented: a shop or goods page,
// an article, an activity's sign-up page or a web page.
//
// A reply is applied only to the tab and refresh it answers, so a quick tab
// change never shows the other tab's comments. Requests end with the screen.
class MyComViewController : public BaseViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate,
                            public MyActiveDelegate {
public:
    static constexpr int kPageSize = 15;

    std::string className() const override { return "MyComViewController"; }

    void viewDidLoad() override;

    const std::vector<std::shared_ptr<ComListVO>>& comments() const { return comments_; }
    int page() const { return page_; }
    int currentTab() const { return tab_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MyActiveView>& tabHeader() const { return tabHeader_; }

    void headerRereshing();
    void footerRereshing();
    // Requests the current page of "me" or "other".
    void getQueryCommentWithMeRequest(const std::string& mode);
    void MyActiveViewdidSelect(int index) override;

    // The article a comment names: its record, with the counts of an
    // ArticleRead link that carries all of its values.
    static std::shared_ptr<NewsListVO> articleOf(const ComListVO& comment);

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    void requestCurrentTab();
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    bool isCurrent(const platform::FormRequest& request) const;
    void endRefreshing();
    void open(const ComListVO& comment);

    std::shared_ptr<MyActiveView> tabHeader_;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    std::vector<std::shared_ptr<ComListVO>> comments_;
    int page_ = 1;
    int tab_ = 0;
    // Raised by every refresh from page 1 and every tab change.
    int generation_ = 0;
    ScreenRequests requests_;
};
