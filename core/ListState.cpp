#include "core/ListState.h"

#include <algorithm>
#include <utility>

#include "core/MessageTool.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Hud.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

ListState::ListState(Rules rules) : rules_(rules), segments_(static_cast<std::size_t>(std::max(rules.segments, 1)))
{
}

ListState::~ListState()
{
    for (auto& each : segments_)
        if (each.load) {
            each.load->request->clearDelegatesAndCancel();
            if (each.load->progress)
                each.load->progress->hide(false);
        }
}

ListState::Segment& ListState::segment(int index)
{
    return segments_.at(static_cast<std::size_t>(index));
}

void ListState::install(platform::ScrollView& list, bool beginRefreshing)
{
    footer_ = platform::RefreshFooter::attach(list, platform::weakCall(this, &ListState::pullUp));
    header_ = platform::RefreshHeader::attach(list, platform::weakCall(this, &ListState::pullDown));
    if (beginRefreshing)
        header_->beginRefreshing();
}

void ListState::pullDown()
{
    start(shown_, 1, Pull::Down);
    endPullLater(Pull::Down);
}

void ListState::pullUp()
{
    auto& shown = segment(shown_);
    if (shown.load) {
        // The page after the one still loading is known only once it has shown.
        shown.pullUpWaits = true;
        if (!rules_.pullEndsAfter)
            footerOwner_ = shown.load->id;
    } else {
        start(shown_, shown.counted + 1, Pull::Up);
    }
    endPullLater(Pull::Up);
}

void ListState::loadFirstPage(int index)
{
    start(index, 1, Pull::None);
}

void ListState::showSegment(int index)
{
    segment(index);
    shown_ = index;
    reloadRows();
}

void ListState::reset(int index)
{
    endLoad(index);
    auto& each = segment(index);
    each.counted = 0;
    clearRows(index);
    if (index == shown_)
        reloadRows();
}

int ListState::pageNumber(int index) const
{
    const auto& each = segments_.at(static_cast<std::size_t>(index));
    if (each.load)
        return each.load->page;
    return std::max(each.counted, 1);
}

bool ListState::loading(int index) const
{
    return segments_.at(static_cast<std::size_t>(index)).load.has_value();
}

void ListState::start(int index, int page, Pull pull)
{
    endLoad(index);
    auto& each = segment(index);
    each.pullUpWaits = false;
    Load load;
    load.request = makeRequest(index, page);
    if (!load.request)
        return;
    load.id = ++lastId_;
    load.page = page;
    if (!rules_.pullEndsAfter) {
        if (pull == Pull::Down)
            headerOwner_ = load.id;
        if (pull == Pull::Up)
            footerOwner_ = load.id;
    }
    if (rules_.showsProgress)
        load.progress = MessageTool::showProcessMessage("努力加载中...");
    load.request->onFinished = platform::weakCall(this, &ListState::requestFinished, index, load.id);
    load.request->onFailed = platform::weakCall(this, &ListState::requestFailed, index, load.id);
    auto request = load.request;
    each.load = std::move(load);
    request->startAsynchronous();
}

std::optional<ListState::Load> ListState::endLoad(int index, bool footerPassesOn)
{
    auto& each = segment(index);
    if (!each.load)
        return std::nullopt;
    auto load = std::exchange(each.load, std::nullopt);
    if (!load->reading)
        load->request->clearDelegatesAndCancel();
    else
        drop(index);
    if (load->progress)
        load->progress->hide(true);
    if (headerOwner_ == load->id) {
        headerOwner_ = 0;
        if (header_)
            header_->endRefreshing();
    }
    if (footerOwner_ == load->id && !footerPassesOn) {
        footerOwner_ = 0;
        if (footer_)
            footer_->endRefreshing();
    }
    return load;
}

void ListState::requestFinished(int index, int id, platform::FormRequest& request)
{
    auto& each = segment(index);
    if (!each.load || each.load->id != id)
        return;
    // Keep the request alive while its reply is read.
    auto keep = request.shared_from_this();
    each.load->reading = read(index, each.load->page, request);
    const auto slot = static_cast<std::size_t>(index);
    const double delay = slot < rules_.segmentShowDelays.size() ? rules_.segmentShowDelays[slot] : rules_.showDelay;
    if (delay > 0)
        platform::MainQueue::postAfter(delay, platform::weakCall(this, &ListState::show, index, id));
    else
        show(index, id);
}

void ListState::show(int index, int id)
{
    auto& each = segment(index);
    if (!each.load || each.load->id != id || !each.load->reading)
        return;
    const int page = each.load->page;
    const Reading reading = *each.load->reading;
    switch (reading.outcome) {
    case Outcome::Page:
        if (page == 1 || reading.records > 0 || rules_.emptyPageCounts)
            each.counted = page;
        commit(index, page);
        break;
    case Outcome::Refused:
        if (page >= 2 && rules_.refusedPageCounts)
            each.counted = page;
        drop(index);
        break;
    case Outcome::Unreadable:
        drop(index);
        break;
    }
    // The reading is spent: ending the load drops nothing more.
    each.load->reading.reset();
    each.load->request.reset();
    const bool pullUpWaits = std::exchange(each.pullUpWaits, false);
    auto load = std::exchange(each.load, std::nullopt);
    if (load->progress)
        load->progress->hide(true);
    if (index == shown_)
        reloadRows();
    if (headerOwner_ == id) {
        headerOwner_ = 0;
        if (header_)
            header_->endRefreshing();
    }
    if (pullUpWaits)
        start(index, each.counted + 1, rules_.pullEndsAfter || footerOwner_ != id ? Pull::None : Pull::Up);
    else if (footerOwner_ == id) {
        footerOwner_ = 0;
        if (footer_)
            footer_->endRefreshing();
    }
    shown(index, page, reading.outcome);
}

void ListState::requestFailed(int index, int id, platform::FormRequest& request)
{
    auto& each = segment(index);
    if (!each.load || each.load->id != id)
        return;
    auto keep = request.shared_from_this();
    const int page = each.load->page;
    each.pullUpWaits = false;
    endLoad(index);
    failed(index, page, request);
}

void ListState::endPullLater(Pull pull)
{
    if (!rules_.pullEndsAfter)
        return;
    if (*rules_.pullEndsAfter <= 0)
        endPull(pull);
    else
        platform::MainQueue::postAfter(*rules_.pullEndsAfter, platform::weakCall(this, &ListState::endPull, pull));
}

void ListState::endPull(Pull pull)
{
    if (pull == Pull::Down && header_)
        header_->endRefreshing();
    if (pull == Pull::Up && footer_)
        footer_->endRefreshing();
    reloadRows();
}
