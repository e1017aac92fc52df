#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/NewsListVO.h"
#include "news/ComListDelegate.h"
#include "news/ComListVO.h"
#include "news/ReplyDelegate.h"
#include "news/ScreenRequests.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class Button;
class FormRequest;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// The comments of one article (its hot and its latest comments) or of one
// activity (its latest comments only), in pages, with likes, the thread of a
// comment and the input panel for a new comment. The opener sets the article
// record, or the push tag "FoundView" with the activity's id, and pushes it.
//
// Each list's replies are applied only while they answer that list's latest
// refresh, as the page they asked for; a comment's like and a post are
// answered while the screen lives. Requests end with the screen.
class ComListViewController : public BaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public ComListDelegate,
                              public ReplyDelegate {
public:
    static constexpr int kPageSize = 15;
    static constexpr const char* kActivityTag = "FoundView";

    std::string className() const override { return "ComListViewController"; }

    std::shared_ptr<NewsListVO> newsListVO;
    std::string pushTag;
    std::string tagID;

    void viewDidLoad() override;

    bool isActivityMode() const { return activityMode_; }
    const std::vector<std::shared_ptr<ComListVO>>& hotList() const { return hot_.comments; }
    const std::vector<std::shared_ptr<ComListVO>>& latestList() const { return latest_.comments; }
    int hotPage() const { return hot_.page; }
    int latestPage() const { return latest_.page; }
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

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    std::string titleForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    struct List {
        explicit List(bool isHot) : hot(isHot) {}
        bool hot;
        std::vector<std::shared_ptr<ComListVO>> comments;
        int page = 1;
        // Raised by every refresh from page 1; a request carries the value it was made under.
        int generation = 0;
    };

    void getLatestCommentList();
    void getHotCommentList();
    void request(List& list);
    void requestListFinished(platform::FormRequest& request);
    void requestListFailed(platform::FormRequest& request);
    List& listOf(const platform::FormRequest& request);
    void listFailed(List& list, const char* message);
    void endRefreshing();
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
    List hot_{true};
    List latest_{false};
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::Button> inputButton_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    std::shared_ptr<ComListVO> likedComment_;
    ScreenRequests requests_;
};
