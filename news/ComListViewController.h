#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/NewsListVO.h"
#include "core/PagedList.h"
#include "news/ComListDelegate.h"
#include "news/ComListVO.h"
#include "news/ReplyDelegate.h"
#include "news/ScreenRequests.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class Button;
class FormRequest;
class TableView;
} // namespace platform

// The comments of one article (its hot and its latest comments) or of one
// activity (its latest comments only), in pages, with likes, the thread of a
// comment and the input panel for a new comment. The opener sets the article
// record, or the push tag "FoundView" with the activity's id, and pushes it.
//
// The hot and the latest comments are the segments of one paged list
// (PagedList), both shown and both pulled at once: each list's replies apply
// only while they answer its latest refresh, as the page they asked for; a
// comment's like and a post are answered while the screen lives. Requests end
// with the screen.
class ComListViewController : public BaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public ComListDelegate,
                              public ReplyDelegate,
                              public PagedListDelegate<ComListVO> {
public:
    static constexpr int kPageSize = 15;
    static constexpr const char* kActivityTag = "FoundView";

    std::string className() const override { return "ComListViewController"; }

    std::shared_ptr<NewsListVO> newsListVO;
    std::string pushTag;
    std::string tagID;

    void viewDidLoad() override;

    // An unstarted request of a page of comments on `id` (of the type
    // `type`), the hot or the latest ones; none, with the toast "系统错误",
    // when the id is not one.
    static std::shared_ptr<platform::FormRequest> commentsRequest(const std::string& id, const std::string& type,
                                                                  int page, bool hot);

    bool isActivityMode() const { return activityMode_; }
    const std::vector<std::shared_ptr<ComListVO>>& hotList() const;
    const std::vector<std::shared_ptr<ComListVO>>& latestList() const;
    int hotPage() const { return activityMode_ ? 1 : list_->pageNumber(kHot); }
    int latestPage() const { return list_->pageNumber(latestSegment()); }
    const std::shared_ptr<PagedList<ComListVO>>& paging() const { return list_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }

    void headerRereshing();
    void footerRereshing();
    // Opens the input panel for a new comment (the login screen without a session).
    void CommentsAction();

    // ComListDelegate: a row's like, and a row's thread.
    void ComthumbUpActions(const std::shared_ptr<ComListVO>& comment, const platform::IndexPath& indexPath) override;
    void CommentsAction(const std::shared_ptr<ComListVO>& comment, const platform::IndexPath& indexPath) override;
    // ReplyDelegate: the panel's send button.
    void replyBackAction(platform::Button& sendButton) override;

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    // A reply that is not a JSON object changes no row; any other is a page.
    ListPage<ComListVO> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    std::string titleForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    // The comment of a row: the first section is the latest comments' when
    // the hot ones are folded away.
    const void* recordForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    // The segments: an article's hot comments first, then the latest (an
    // activity has the latest only).
    static constexpr int kHot = 0;
    int latestSegment() const { return activityMode_ ? 0 : 1; }

    // Both lists again from their first page, without a pull.
    void refreshAll();
    void requestLikeFinished(platform::FormRequest& request);
    void requestLikeFailed(platform::FormRequest& request);
    void requestPostFinished(platform::FormRequest& request);
    void requestPostFailed(platform::FormRequest& request);
    // The rows of a section: the hot list only in the first section of an article that has hot comments.
    const std::vector<std::shared_ptr<ComListVO>>& rowsOf(int section) const;
    void pushLogin();

    bool activityMode_ = false;
    std::string targetId_;
    std::string targetType_;
    std::shared_ptr<PagedList<ComListVO>> list_;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::Button> inputButton_;
    std::shared_ptr<ComListVO> likedComment_;
    ScreenRequests requests_;
};
