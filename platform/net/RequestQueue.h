#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class FormRequest;

// Runs requests asynchronously, at most a given number at once, in the order
// they were added. The owner keeps the queue alive while it runs: requests that
// have not started when it goes never start.
class RequestQueue : public std::enable_shared_from_this<RequestQueue> {
public:
    static std::shared_ptr<RequestQueue> create();

    // The most requests running at once; 0 or less means no limit (the default).
    void setMaxConcurrentOperationCount(int count) { maxConcurrent_ = count; }
    // When true (the default), the first request that fails cancels the rest,
    // and each of them reports a failure with RequestError::kCancelled.
    void setShouldCancelAllRequestsOnFailure(bool cancel) { cancelOnFailure_ = cancel; }

    // Runs on the main thread once the last request has ended, after its callbacks.
    std::function<void(RequestQueue&)> onQueueFinished;

    // Requests added before go() wait for it; after go() they start at once when
    // the limit allows.
    void addOperation(std::shared_ptr<FormRequest> request);
    void go();
    // Cancels every request; like FormRequest::cancel(), nothing reports after this.
    void cancelAllOperations();
    // Requests added and not yet ended.
    int requestsCount() const { return static_cast<int>(waiting_.size() + running_.size()); }

private:
    RequestQueue() = default;
    void startWaiting();
    void requestEnded(FormRequest& request, bool failed);

    int maxConcurrent_ = 0;
    bool cancelOnFailure_ = true;
    bool going_ = false;
    std::deque<std::shared_ptr<FormRequest>> waiting_;
    std::vector<std::shared_ptr<FormRequest>> running_;
};

} // namespace platform
