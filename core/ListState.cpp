/*
 * Drives paged loading for one or more segments of a list, each holding at most one load that is
 * tagged with an increasing id so callbacks of a superseded request are ignored. Pull-down
 * restarts page 1 and pull-up asks for the page after the last counted one. A reply is read into a
 * Reading, then shown after an optional delay, where it updates the counted page and commits or
 * drops rows. The refresh header and footer end either after a fixed time (pullEndsAfter) or once
 * every load owning them has let go, tracked in headerOwners_ and footerOwners_.
 */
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
#include "platform/ui/TableView.h"

// At least one segment exists even when rules.segments is zero or negative.
ListState::ListState(Rules rules) : rules_(rules), segments_(static_cast<std::size_t>(std::max(rules.segments, 1)))
{
}

ListState::~ListState()
{
    // Outstanding requests are cancelled with their delegates cleared before the state goes away.
    for (auto& each : segments_)
        if (each.load && each.load->request)
            each.load->request->clearDelegatesAndCancel();
    if (progress_)
        progress_->hide(false);
}

ListState::Segment& ListState::segment(int index)
{
    // at() throws for an index outside the segments, so every caller's index is range-checked
    // here.
    return segments_.at(static_cast<std::size_t>(index));
}

void ListState::install(platform::ScrollView& list, HeaderStart start)
{
    // Only a table view gets row records; the lambda holds a weak pointer so the table never keeps
    // this state alive.
    if (auto* table = dynamic_cast<platform::TableView*>(&list))
        table->setRowRecords([weak = weak_from_this()](const platform::IndexPath& path) -> const void* {
            auto self = weak.lock();
            return self ? self->recordOfRow(path.section, path.row) : nullptr;
        });
    footer_ = platform::RefreshFooter::attach(list, platform::weakCall(this, &ListState::pullUp));
    header_ = platform::RefreshHeader::attach(list, platform::weakCall(this, &ListState::pullDown));
    // A waiting header's own refresh asks for nothing (pullDown looks at the flag).
    headerWaits_ = start == HeaderStart::WaitForFirstRequest;
    if (start != HeaderStart::Idle)
        header_->beginRefreshing();
}

const void* ListState::recordOfRow(int section, int row) const
{
    // With pullsEverySegment each section is a segment; otherwise only section 0 exists and it
    // shows segment shown_. Example: section 1 without the rule maps to -1 and gets no record.
    const int index = rules_.pullsEverySegment ? section : section == 0 ? shown_ : -1;
    if (index < 0 || index >= segmentCount())
        return nullptr;
    return rowRecord(index, row);
}

std::vector<int> ListState::pulledSegments() const
{
    if (!rules_.pullsEverySegment)
        return {shown_};
    std::vector<int> all;
    for (int each = 0; each < static_cast<int>(segments_.size()); ++each)
        all.push_back(each);
    return all;
}

void ListState::pullDown()
{
    // While waiting for the first request, the header's spinning came from install, not the user,
    // so nothing is loaded again.
    if (headerWaits_)
        return;
    pullingDown();
    for (int index : pulledSegments())
        start(index, 1, Pull::Down);
    // When no started request took ownership of the header, no answer will release it, so it is
    // ended here.
    if (!rules_.pullEndsAfter && headerOwners_.empty() && header_)
        header_->endRefreshing();
    endPullLater(Pull::Down);
}

void ListState::pullUp()
{
    for (int index : pulledSegments()) {
        auto& each = segment(index);
        if (each.load) {
            // The page after the one still loading is known only once it has shown.
            each.pullUpWaits = true;
            // The footer is owned by the running load's id, so it keeps spinning until that load,
            // and the follow-up page show starts for it, let go.
            if (!rules_.pullEndsAfter && std::ranges::find(footerOwners_, each.load->id) == footerOwners_.end())
                footerOwners_.push_back(each.load->id);
        } else {
            // Example: with pages 1 and 2 counted, pull-up asks for page 3.
            start(index, each.counted + 1, Pull::Up);
        }
    }
    if (!rules_.pullEndsAfter && footerOwners_.empty() && footer_)
        footer_->endRefreshing();
    endPullLater(Pull::Up);
}

void ListState::loadFirstPage(int index)
{
    start(index, 1, Pull::None);
}

void ListState::showSegment(int index)
{
    // Called only for its range check: an out-of-range index throws before shown_ changes.
    segment(index);
    shown_ = index;
    reloadRows();
}

void ListState::reset(int index)
{
    // Any load is ended first, so a late reply cannot refill the cleared rows.
    endLoad(index);
    auto& each = segment(index);
    each.counted = 0;
    clearRows(index);
    if (isShown(index))
        reloadRows();
}

int ListState::pageNumber(int index) const
{
    const auto& each = segments_.at(static_cast<std::size_t>(index));
    // While loading, the page in flight; otherwise the last counted page, at least 1.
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
    Load load;
    load.request = makeRequest(index, page);
    if (load.request) {
        load.id = ++lastId_;
        load.page = page;
        // The new request holds the pull's indicator before the one it supersedes lets go of it.
        if (!rules_.pullEndsAfter && pull == Pull::Down)
            headerOwners_.push_back(load.id);
        if (!rules_.pullEndsAfter && pull == Pull::Up)
            footerOwners_.push_back(load.id);
    }
    // Ending the old load releases its indicator ownership and hides the overlay when no segment
    // is loading.
    endLoad(index);
    auto& each = segment(index);
    // A pull-up pending on the superseded load is dropped with it.
    each.pullUpWaits = false;
    if (!load.request) {
        // A request that cannot be made fails at once.
        answered();
        return;
    }
    if (rules_.showsProgress)
        progress_ = MessageTool::showProcessMessage("努力加载中...");
    // The segment and load id travel with each callback so replies of a replaced load can be told
    // apart.
    load.request->onFinished = platform::weakCall(this, &ListState::requestFinished, index, load.id);
    load.request->onFailed = platform::weakCall(this, &ListState::requestFailed, index, load.id);
    // The request is copied out before the load is moved into the segment, so it can still be
    // started.
    auto request = load.request;
    each.load = std::move(load);
    request->startAsynchronous();
}

std::optional<ListState::Load> ListState::endLoad(int index)
{
    auto& each = segment(index);
    if (!each.load)
        return std::nullopt;
    auto load = std::exchange(each.load, std::nullopt);
    // A load still on the network is cancelled; one already read is only waiting for its delayed
    // show, so drop is called for it instead.
    if (!load->reading)
        load->request->clearDelegatesAndCancel();
    else
        drop(index);
    // The progress overlay is shared by all segments and hides only when none is loading.
    if (std::ranges::none_of(segments_, [](const Segment& other) { return other.load.has_value(); }))
        hideProgress();
    release(load->id);
    return load;
}

void ListState::hideProgress()
{
    if (auto progress = std::exchange(progress_, nullptr))
        progress->hide(true);
}

void ListState::answered()
{
    hideProgress();
    if (rules_.pullEndsAtEachAnswer) {
        headerWaits_ = false;
        headerOwners_.clear();
        footerOwners_.clear();
        if (header_)
            header_->endRefreshing();
        if (footer_)
            footer_->endRefreshing();
        return;
    }
    if (std::exchange(headerWaits_, false) && headerOwners_.empty() && header_)
        header_->endRefreshing();
}

void ListState::release(int id)
{
    if (std::erase(headerOwners_, id) > 0 && headerOwners_.empty() && header_)
        header_->endRefreshing();
    if (std::erase(footerOwners_, id) > 0 && footerOwners_.empty() && footer_)
        footer_->endRefreshing();
}

void ListState::requestFinished(int index, int id, platform::FormRequest& request)
{
    auto& each = segment(index);
    // Replies of a load that has since been ended or replaced are ignored by id.
    if (!each.load || each.load->id != id)
        return;
    // Keep the request alive while its reply is read.
    auto keep = request.shared_from_this();
    each.load->reading = read(index, each.load->page, request);
    const auto slot = static_cast<std::size_t>(index);
    // A per-segment delay wins over showDelay; for example, segmentShowDelays {0.5} gives segment
    // 0 a 0.5 s delay and segment 1 showDelay.
    const double delay = slot < rules_.segmentShowDelays.size() ? rules_.segmentShowDelays[slot] : rules_.showDelay;
    if (delay > 0) {
        // With a delay, progressEndsAtReply hides the overlay now instead of at show.
        if (rules_.progressEndsAtReply)
            hideProgress();
        platform::MainQueue::postAfter(delay, platform::weakCall(this, &ListState::show, index, id));
    } else {
        show(index, id);
    }
}

void ListState::show(int index, int id)
{
    auto& each = segment(index);
    // Checked again because the load may have been reset or replaced during the delay.
    if (!each.load || each.load->id != id || !each.load->reading)
        return;
    const int page = each.load->page;
    const Reading reading = *each.load->reading;
    switch (reading.outcome) {
    case Outcome::Page:
        // Page 1 always counts; a later page counts only with records or with emptyPageCounts.
        // Example: an empty page 3 leaves counted at 2, so the next pull-up asks for page 3 again.
        if (page == 1 || reading.records > 0 || rules_.emptyPageCounts)
            each.counted = page;
        commit(index, page);
        break;
    case Outcome::Refused:
        // A refused later page counts only with refusedPageCounts; a refused page 1 never does.
        if (page >= 2 && rules_.refusedPageCounts)
            each.counted = page;
        drop(index);
        break;
    case Outcome::Unreadable:
        drop(index);
        break;
    }
    const bool pullUpWaits = std::exchange(each.pullUpWaits, false);
    // Cleared before start, so start's endLoad neither cancels nor drops this finished load.
    each.load.reset();
    answered();
    if (isShown(index))
        reloadRows();
    if (pullUpWaits) {
        const bool footerWaits = std::ranges::find(footerOwners_, id) != footerOwners_.end();
        // The follow-up keeps the footer only if this load still owns it, and it starts before
        // release(id), so the footer is handed over without ending.
        start(index, each.counted + 1, footerWaits ? Pull::Up : Pull::None);
    }
    release(id);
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
    // Ending the failed load releases its indicator ownership and may hide the overlay before the
    // failed hook runs.
    endLoad(index);
    answered();
    failed(index, page, request);
}

void ListState::endPullLater(Pull pull)
{
    if (!rules_.pullEndsAfter)
        return;
    // A zero or negative pullEndsAfter ends the pull at once.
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
