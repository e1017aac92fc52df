#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/PagedList.h"
#include "news/ComListVO.h"
#include "news/ReplyDelegate.h"
#include "news/ScreenRequests.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class Button;
class FormRequest;
class TableView;
class View;
} // namespace platform

// One comment's thread: the comment as the table's header, the replies to it
// in pages (shown a second after their reply arrives), and the input panel for
// a reply. The opener sets the comment and pushes the screen.
//
// The replies are a paged list (PagedList): only the latest refresh's replies
// are shown, and they change with the table a second after they come;
// requests and the delayed update end with the screen.
class PerComViewController : public BaseViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate,
                             public ReplyDelegate,
                             public PagedListDelegate<ComListVO> {
public:
    static constexpr int kPageSize = 15;
    // The text a missing title gets in the header's one-point title line.
    static constexpr const char* kNoTitle = "ASCXASAS";

    std::string className() const override { return "PerComViewController"; }

    std::shared_ptr<ComListVO> comListVO;

    void viewDidLoad() override;

    const std::shared_ptr<platform::TableView>& perComTableView() const { return perComTableView_; }
    const std::vector<std::shared_ptr<ComListVO>>& replies() const { return shownRows(list_); }
    int page() const { return list_->pageNumber(); }
    const std::shared_ptr<PagedList<ComListVO>>& paging() const { return list_; }

    void headerRereshing();
    void footerRereshing();
    // The reply button: the input panel, or the login screen without a session.
    void CommentsAction();
    void replyBackAction(platform::Button& sendButton) override;

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    ListPage<ComListVO> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    std::shared_ptr<platform::View> makeHeader();
    void requestPostFinished(platform::FormRequest& request);
    void requestPostFailed(platform::FormRequest& request);

    std::shared_ptr<platform::TableView> perComTableView_;
    std::shared_ptr<platform::Button> replyButton_;
    std::shared_ptr<PagedList<ComListVO>> list_;
    // The post of a reply, with its progress indicator.
    ScreenRequests requests_;
};
