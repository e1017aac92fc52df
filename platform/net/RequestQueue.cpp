/*
 * Requests wait in a deque and run from a vector, starting in order up to the limit once go() is
 * called. Each request's end reaches the queue through a weak pointer; an ended request leaves its
 * list, may cancel the rest, lets more start, and fires onQueueFinished when both lists are empty.
 */
#include "platform/net/RequestQueue.h"

#include <algorithm>

#include "platform/net/FormRequest.h"

namespace platform {

std::shared_ptr<RequestQueue> RequestQueue::create()
{
    return std::shared_ptr<RequestQueue>(new RequestQueue);
}

void RequestQueue::addOperation(std::shared_ptr<FormRequest> request)
{
    std::weak_ptr<RequestQueue> queue = weak_from_this();
    // The weak pointer keeps a request from holding its queue alive; once the queue is gone, ends
    // are ignored.
    request->onEnded_ = [queue](FormRequest& ended, bool failed) {
        if (auto self = queue.lock())
            self->requestEnded(ended, failed);
    };
    waiting_.push_back(std::move(request));
    if (going_)
        startWaiting();
}

void RequestQueue::go()
{
    going_ = true;
    startWaiting();
}

void RequestQueue::startWaiting()
{
    // With a limit of 2 and one running, exactly one more starts; 0 or less starts every waiting
    // request.
    while (!waiting_.empty() && (maxConcurrent_ <= 0 || static_cast<int>(running_.size()) < maxConcurrent_)) {
        auto request = waiting_.front();
        waiting_.pop_front();
        running_.push_back(request);
        request->startAsynchronous();
    }
}

void RequestQueue::cancelAllOperations()
{
    std::vector<std::shared_ptr<FormRequest>> all(waiting_.begin(), waiting_.end());
    all.insert(all.end(), running_.begin(), running_.end());
    waiting_.clear();
    running_.clear();
    for (auto& request : all) {
        // Cleared first, so these cancellations never reach requestEnded.
        request->onEnded_ = nullptr;
        request->cancel();
    }
}

void RequestQueue::requestEnded(FormRequest& request, bool failed)
{
    auto isThis = [&](const auto& r) { return r.get() == &request; };
    auto found = std::find_if(running_.begin(), running_.end(), isThis);
    if (found != running_.end()) {
        running_.erase(found);
    } else if (auto waiting = std::find_if(waiting_.begin(), waiting_.end(), isThis); waiting != waiting_.end()) {
        waiting_.erase(waiting);
    } else {
        return; // already let go of, as one of the rest cancelled below
    }
    // Held while the callbacks below run, which may drop the owner's reference.
    auto self = shared_from_this();
    if (failed && cancelOnFailure_) {
        // Both lists are emptied before cancelling, so the ends these cancellations report find
        // neither list holding them and return early.
        std::vector<std::shared_ptr<FormRequest>> rest(running_.begin(), running_.end());
        rest.insert(rest.end(), waiting_.begin(), waiting_.end());
        waiting_.clear();
        running_.clear();
        for (auto& other : rest)
            other->cancelReportingFailure();
    }
    if (going_)
        startWaiting();
    if (waiting_.empty() && running_.empty() && onQueueFinished) {
        // A copy is called, so the callback may replace or clear onQueueFinished while it runs.
        auto finished = onQueueFinished;
        finished(*this);
    }
}

} // namespace platform
