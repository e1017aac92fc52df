#pragma once

#include <memory>

#include "core/MallListPagingDelegate.h"

namespace platform {
class FormRequest;
class RefreshFooter;
class RefreshHeader;
class ScrollView;
} // namespace platform

// The paging of the mall's lists: a pull-down asks for page 1, each pull-up for
// the page after the last one that held entries, in pages of 20.
//
// - A reply is read as the page it asked for, whatever the list did since.
// - Requests run one at a time. A pull-down replaces whatever still runs: the
//   older request is cancelled, so its reply can neither add a page twice nor
//   empty the lists after the newer first page. A pull-up made while a page
//   still loads waits for it and asks for the next page once it has arrived (a
//   failure drops the waiting pull-up with it).
// - A later page that is empty or fails steps the page back, so the next
//   pull-up asks for it again; the footer never learns of a last page.
// - The pull indicators end `refreshEndDelay` seconds after the pull, whether
//   or not the reply has come (0: at once), and the delegate then shows the
//   lists again.
//
// Requests end with the paging object, which the screen owns.
class MallListPaging : public std::enable_shared_from_this<MallListPaging> {
public:
    static constexpr int kPageSize = 20;

    // The delegate is held weakly.
    static std::shared_ptr<MallListPaging> create(std::weak_ptr<MallListPagingDelegate> delegate,
                                                  double refreshEndDelay);
    MallListPaging(std::weak_ptr<MallListPagingDelegate> delegate, double refreshEndDelay);
    ~MallListPaging();

    // Puts the pull-up footer, then the pull-down header on the list; the header
    // begins refreshing at once, which loads page 1.
    void install(platform::ScrollView& list);
    void headerRereshing();
    void footerRereshing();
    // Page 1 asked for again without a pull (a screen's own reason, such as a
    // change of what the list shows): as a pull-down, but no pull indicator
    // ends, so the delegate hears of no refresh end.
    void loadFirstPage();

    // The page of the last request, from 1.
    int currentPage() const { return currentPage_; }
    int pageSize() const { return kPageSize; }
    const std::shared_ptr<platform::RefreshHeader>& header() const { return header_; }
    const std::shared_ptr<platform::RefreshFooter>& footer() const { return footer_; }

private:
    // Drops whatever still runs and asks for page 1.
    void startFirstPage();
    void requestDataFromServer(int page);
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    // Takes the running request off, keeping it alive for the caller's scope.
    std::shared_ptr<platform::FormRequest> takeRunning(platform::FormRequest& request);
    void endRefreshingLater(bool header);
    void endRefreshing(bool header);

    std::weak_ptr<MallListPagingDelegate> delegate_;
    double refreshEndDelay_;
    int currentPage_ = 1;
    std::shared_ptr<platform::FormRequest> running_;
    bool pullUpWaits_ = false;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
};
