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
    for (auto& transfer : active_) {
        curl_multi_remove_handle(multi_, transfer->handle());
        transfer->driver_.store(nullptr);
        transfer->abandon();
    }
    active_.clear();
    curl_multi_cleanup(multi_);
}

void TransferDriver::add(std::shared_ptr<CurlTransfer> transfer)
{
    transfer->driver_.store(this);
    transfer->markStarted();
    curl_multi_add_handle(multi_, transfer->handle());
    active_.push_back(std::move(transfer));
}

void TransferDriver::remove(std::size_t index)
{
    curl_multi_remove_handle(multi_, active_[index]->handle());
    active_[index]->driver_.store(nullptr);
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TransferDriver::step(double maxWait)
{
    // Waiting comes first, so that a step which ends a transfer returns at once
    // to the caller that waits for it.
    double now = Clock::monotonic();
    double nextDeadline = std::numeric_limits<double>::infinity();
    for (const auto& transfer : active_)
        nextDeadline = std::min(nextDeadline, transfer->deadline());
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
        auto transfer = *found;
        remove(static_cast<std::size_t>(found - active_.begin()));
        transfer->finish(result);
    }

    now = Clock::monotonic();
    for (std::size_t i = 0; i < active_.size();) {
        auto transfer = active_[i];
        if (transfer->isCancelled()) {
            remove(i);
            transfer->finishWith({RequestError::kCancelled, "The request was cancelled"});
            continue;
        }
        if (now >= transfer->deadline()) {
            // Removing the handle drops its connection; a retry starts afresh.
            curl_multi_remove_handle(multi_, transfer->handle());
            if (!transfer->prepareRetry()) {
                transfer->driver_.store(nullptr);
                active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
                transfer->finishWith({RequestError::kTimedOut, "The request timed out"});
                continue;
            }
            transfer->markStarted();
            curl_multi_add_handle(multi_, transfer->handle());
        }
        ++i;
    }
}

void TransferDriver::runUntil(const std::function<bool()>& done)
{
    while (!done())
        step(1.0);
}

void TransferDriver::wake()
{
    curl_multi_wakeup(multi_);
}

} // namespace platform
