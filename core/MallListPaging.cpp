/*
 * Drives one list's paging. Header pulls, footer pulls and loadFirstPage all lead to a request
 * kept in the single slot running_, and the request carries its page number in userInfo. Replies
 * come back through weak callbacks and count only while their request is still that slot's. The
 * delegate parses each reply and returns an entry count, which decides whether currentPage_ steps
 * back. pullUpWaits_ holds a pull-up made during a load until that load's reply arrives.
 */
#include "core/MallListPaging.h"

#include <utility>

#include "core/MallRequest.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

std::shared_ptr<MallListPaging> MallListPaging::create(std::weak_ptr<MallListPagingDelegate> delegate,
                                                       double refreshEndDelay)
{
    return std::make_shared<MallListPaging>(std::move(delegate), refreshEndDelay);
}

MallListPaging::MallListPaging(std::weak_ptr<MallListPagingDelegate> delegate, double refreshEndDelay)
    : delegate_(std::move(delegate)), refreshEndDelay_(refreshEndDelay)
{
}

// The running request is cancelled with its callbacks cleared, so its reply does not reach a
// paging object that is gone.
MallListPaging::~MallListPaging()
{
    if (running_)
        running_->clearDelegatesAndCancel();
}

void MallListPaging::install(platform::ScrollView& list)
{
    footer_ = platform::RefreshFooter::attach(list, platform::weakCall(this, &MallListPaging::footerRereshing));
    header_ = platform::RefreshHeader::attach(list, platform::weakCall(this, &MallListPaging::headerRereshing));
    header_->beginRefreshing();
}

void MallListPaging::headerRereshing()
{
    startFirstPage();
    endRefreshingLater(true);
}

void MallListPaging::loadFirstPage()
{
    startFirstPage();
}

void MallListPaging::startFirstPage()
{
    // The new first page supersedes everything still on its way.
    if (running_) {
        running_->clearDelegatesAndCancel();
        running_.reset();
    }
    // A pull-up waiting on the cancelled request is dropped with it, so only page 1 is asked for.
    pullUpWaits_ = false;
    if (auto delegate = delegate_.lock())
        delegate->willRefresh();
    currentPage_ = 1;
    requestDataFromServer(currentPage_);
}

void MallListPaging::footerRereshing()
{
    // With a load in flight the pull-up is only recorded and currentPage_ does not move until the
    // reply; two quick pulls therefore ask for one next page, not two.
    if (running_)
        pullUpWaits_ = true;
    else
        requestDataFromServer(++currentPage_);
    endRefreshingLater(false);
}

void MallListPaging::requestDataFromServer(int page)
{
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    auto request = MallRequest::requestWithUrlStr(delegate->requestUrlForPage(page));
    // The page travels with the request, so the reply is read as the page it asked for even if
    // currentPage_ has moved since.
    request->userInfo = page;
    request->onFinished = platform::weakCall(this, &MallListPaging::requestFinished);
    request->onFailed = platform::weakCall(this, &MallListPaging::requestFailed);
    running_ = request;
    delegate->requestWillStart(page);
    request->startAsynchronous();
}

std::shared_ptr<platform::FormRequest> MallListPaging::takeRunning(platform::FormRequest& request)
{
    // A reply from a request that is no longer in running_ (cancelled or replaced) is ignored. The
    // exchange empties the slot before the delegate runs, so a later footerRereshing sees no load
    // in flight.
    if (running_.get() != &request)
        return nullptr;
    return std::exchange(running_, nullptr);
}

void MallListPaging::requestFinished(platform::FormRequest& request)
{
    auto keep = takeRunning(request);
    if (!keep)
        return;
    const int page = platform::json::intValue(request.userInfo);
    std::size_t entries = 0;
    if (auto delegate = delegate_.lock())
        entries = delegate->parserDataWithDictionary(MallRequest::replyObject(request), page);
    // If page 3 returns 0 entries, currentPage_ goes back to 2 and the next pull-up asks for 3
    // again; an empty page 1 leaves it at 1.
    if (page >= 2 && entries == 0)
        currentPage_ = page - 1;
    // A pull-up made during this load now asks for the next page: 4 after a full page 3, or 3
    // again after an empty one.
    if (pullUpWaits_) {
        pullUpWaits_ = false;
        requestDataFromServer(++currentPage_);
    }
}

void MallListPaging::requestFailed(platform::FormRequest& request)
{
    auto keep = takeRunning(request);
    if (!keep)
        return;
    const int page = platform::json::intValue(request.userInfo);
    // A failed later page steps back as an empty one does, a failed page 1 leaves currentPage_ at
    // 1, and any waiting pull-up is dropped.
    if (page >= 2)
        currentPage_ = page - 1;
    pullUpWaits_ = false;
    if (auto delegate = delegate_.lock())
        delegate->requestFailed();
}

void MallListPaging::endRefreshingLater(bool header)
{
    // A zero or negative delay ends the indicator within the pull's own call.
    if (refreshEndDelay_ <= 0)
        endRefreshing(header);
    else
        platform::MainQueue::postAfter(refreshEndDelay_, platform::weakCall(this, &MallListPaging::endRefreshing, header));
}

void MallListPaging::endRefreshing(bool header)
{
    // Only the pulled indicator ends; if the header or footer is missing because install has not
    // run, only the delegate is told.
    if (header && header_)
        header_->endRefreshing();
    if (!header && footer_)
        footer_->endRefreshing();
    if (auto delegate = delegate_.lock())
        delegate->refreshDidEnd();
}
