/*
 * Transfers wait in a deque until their host has room under kMaxPerHost, then run from the active
 * vector with their easy handles on the multi handle; perHost_ counts active ones per host key.
 * Each step() polls until the nearest deadline, performs, ends finished transfers by redirect,
 * retry or result, sweeps cancelled and overdue active ones, ends cancelled waiting ones, and
 * admits waiting ones whose host has room. A transfer's driver_ names this driver from add() until
 * it is released or ended.
 */
#include "platform/net/TransferDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/Clock.h"
#include "platform/net/CurlTransfer.h"

namespace platform {

TransferDriver::TransferDriver()
{
    CurlTransfer::initializeLibrary();
    multi_ = curl_multi_init();
}

TransferDriver::~TransferDriver()
{
    // Transfers still held end by abandon() rather than a result, their driver_ cleared so it no
    // longer names this driver.
    for (auto& transfer : active_) {
        curl_multi_remove_handle(multi_, transfer->handle());
        transfer->driver_.store(nullptr);
        transfer->abandon();
    }
    for (auto& transfer : waiting_) {
        transfer->driver_.store(nullptr);
        transfer->abandon();
    }
    active_.clear();
    waiting_.clear();
    curl_multi_cleanup(multi_);
}

void TransferDriver::add(std::shared_ptr<CurlTransfer> transfer)
{
    transfer->driver_.store(this);
    // operator[] makes a zero count for a new host key, so its first transfer begins at once; a
    // fifth to one busy host waits.
    if (perHost_[transfer->hostKey()] < kMaxPerHost)
        begin(std::move(transfer));
    else
        waiting_.push_back(std::move(transfer));
}

void TransferDriver::begin(std::shared_ptr<CurlTransfer> transfer)
{
    ++perHost_[transfer->hostKey()];
    transfer->markStarted();
    curl_multi_add_handle(multi_, transfer->handle());
    active_.push_back(std::move(transfer));
}

std::shared_ptr<CurlTransfer> TransferDriver::release(std::size_t index)
{
    auto transfer = active_[index];
    curl_multi_remove_handle(multi_, transfer->handle());
    transfer->driver_.store(nullptr);
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(index));
    // A count reaching zero removes the key, so perHost_ holds only hosts with active transfers.
    if (--perHost_[transfer->hostKey()] <= 0)
        perHost_.erase(transfer->hostKey());
    return transfer;
}

bool TransferDriver::retryOrFail(std::size_t index)
{
    auto& transfer = active_[index];
    // Removing the handle drops its connection; a retry starts afresh.
    curl_multi_remove_handle(multi_, transfer->handle());
    // A retry keeps the transfer at the same index in active_, so the caller's loop goes on from
    // it.
    if (transfer->prepareRetry()) {
        transfer->markStarted();
        curl_multi_add_handle(multi_, transfer->handle());
        return true;
    }
    // release() erases the entry, so a caller getting false must not advance past this index.
    release(index)->finishWith({RequestError::kTimedOut, "The request timed out"});
    return false;
}

void TransferDriver::step(double maxWait)
{
    // Waiting comes first, so that a step which ends a transfer returns at once
    // to the caller that waits for it.
    double now = Clock::monotonic();
    double nextDeadline = std::numeric_limits<double>::infinity();
    for (const auto& transfer : active_)
        nextDeadline = std::min(nextDeadline, transfer->deadline());
    // A deadline 0.25 s away with maxWait 1 polls at most 250 ms; an overdue one polls 0 ms.
    double wait = std::clamp(nextDeadline - now, 0.0, maxWait);
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::ceil(wait * 1000)), nullptr);

    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURLcode result = message->data.result;
        auto found = std::find_if(active_.begin(), active_.end(),
                                  [&](const auto& t) { return t->handle() == message->easy_handle; });
        if (found == active_.end())
            continue;
        auto index = static_cast<std::size_t>(found - active_.begin());
        // An attempt that passed its absolute deadline is timed out like one that stalled.
        if (result == CURLE_OPERATION_TIMEDOUT && !(*found)->isCancelled()) {
            retryOrFail(index);
            continue;
        }
        auto transfer = release(index);
        // A redirect goes back through add(), so it waits behind its host's limit like a new
        // transfer.
        if (result == CURLE_OK && transfer->followRedirect())
            add(std::move(transfer));
        else
            transfer->finish(result);
    }

    now = Clock::monotonic();
    // release() and a failed retry erase the entry at i, so i advances only when the transfer
    // stays.
    for (std::size_t i = 0; i < active_.size();) {
        if (active_[i]->isCancelled()) {
            release(i)->finishWith({RequestError::kCancelled, "The request was cancelled"});
            continue;
        }
        if (now >= active_[i]->deadline() && !retryOrFail(i))
            continue;
        ++i;
    }
    endCancelledWaiting();
    startWaiting();
}

void TransferDriver::endCancelledWaiting()
{
    std::vector<std::shared_ptr<CurlTransfer>> cancelled;
    std::erase_if(waiting_, [&](const auto& transfer) {
        if (!transfer->isCancelled())
            return false;
        cancelled.push_back(transfer);
        return true;
    });
    for (auto& transfer : cancelled) {
        transfer->driver_.store(nullptr);
        transfer->finishWith({RequestError::kCancelled, "The request was cancelled"});
    }
}

void TransferDriver::startWaiting()
{
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if ((*it)->isCancelled()) {
            ++it; // ended by the next step's endCancelledWaiting
        } else if (perHost_[(*it)->hostKey()] < kMaxPerHost) {
            auto transfer = std::move(*it);
            it = waiting_.erase(it);
            begin(std::move(transfer));
        } else {
            ++it;
        }
    }
}

void TransferDriver::runUntil(const std::function<bool()>& done)
{
    // done is checked before each step, so nothing is stepped when it already holds.
    while (!done())
        step(1.0);
}

void TransferDriver::wake()
{
    curl_multi_wakeup(multi_);
}

} // namespace platform
