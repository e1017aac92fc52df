#include "platform/net/FormRequest.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/NetSettings.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/TransferDriver.h"

namespace platform {

namespace {

std::atomic<int> inFlight{0};

// The outcome of a request whose transfer could not be built: nothing came.
TransferOutcome unbuiltOutcome(const RequestError& error)
{
    TransferOutcome outcome;
    outcome.error = error;
    return outcome;
}

// A request held by its transfer on the network thread. The last reference to a
// request releases its callbacks and whatever they hold, a screen among them,
// which only the main thread may touch: so the hold is handed to the main
// thread with the reply, and a transfer dropped unheard lets go of it there too.
class MainThreadHold {
public:
    explicit MainThreadHold(std::shared_ptr<FormRequest> request)
        : request_(std::move(request))
    {
    }
    MainThreadHold(const MainThreadHold&) = default;
    MainThreadHold(MainThreadHold&& other) noexcept = default;
    MainThreadHold& operator=(const MainThreadHold&) = delete;
    ~MainThreadHold()
    {
        if (request_)
            MainQueue::post([request = std::move(request_)] {});
    }

    std::shared_ptr<FormRequest> take() { return std::move(request_); }

private:
    std::shared_ptr<FormRequest> request_;
};

} // namespace

std::shared_ptr<FormRequest> FormRequest::create(std::string url)
{
    return std::shared_ptr<FormRequest>(new FormRequest(std::move(url)));
}

FormRequest::FormRequest(std::string url)
    : url_(std::move(url))
{
}

FormRequest::~FormRequest()
{
    // A reply dropped undelivered (its run loop was reset) still ends the request.
    if (state_ == State::Running && async_)
        --inFlight;
}

void FormRequest::setRequestMethod(std::string method)
{
    method_ = std::move(method);
}

void FormRequest::addPostValue(std::string key, std::string value)
{
    postValues_.emplace_back(std::move(key), std::move(value));
}

void FormRequest::addFile(std::string filePath, std::string fileName, std::string contentType, std::string key)
{
    files_.push_back({std::move(key), std::move(filePath), {}, std::move(fileName), std::move(contentType)});
}

void FormRequest::addData(std::vector<uint8_t> bytes, std::string fileName, std::string contentType, std::string key)
{
    files_.push_back({std::move(key), {}, std::move(bytes), std::move(fileName), std::move(contentType)});
}

void FormRequest::addRequestHeader(std::string name, std::string value)
{
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void FormRequest::setDelegate(std::weak_ptr<void> owner)
{
    delegate_ = std::move(owner);
    hasDelegate_ = true;
}

void FormRequest::startSynchronous()
{
    State ready = State::Ready;
    if (!state_.compare_exchange_strong(ready, State::Running))
        return;
    // A callback may drop the caller's last reference to this request.
    auto self = shared_from_this();
    RequestError error;
    auto transfer = makeTransfer(error);
    if (!transfer) {
        deliver(unbuiltOutcome(error));
        return;
    }
    TransferOutcome result;
    bool done = false;
    transfer->setCompletion([&](TransferOutcome outcome) {
        result = std::move(outcome);
        done = true;
    });
    {
        std::lock_guard lock(transferMutex_);
        transfer_ = transfer;
    }
    // Each thread keeps its own driver, so that blocking requests of one thread
    // share connections and never touch another thread's handles.
    thread_local TransferDriver driver;
    driver.add(transfer);
    driver.runUntil([&] { return done; });
    deliver(std::move(result));
}

void FormRequest::startAsynchronous()
{
    State ready = State::Ready;
    if (!state_.compare_exchange_strong(ready, State::Running))
        return;
    async_ = true;
    ++inFlight;
    auto self = shared_from_this();
    RequestError error;
    auto transfer = makeTransfer(error);
    if (!transfer) {
        MainQueue::post([self, error] { self->deliver(unbuiltOutcome(error)); });
        return;
    }
    // The completion holds the request, so that a request nobody else keeps
    // still runs and reports; it gives its hold to the delivery, which runs and
    // ends on the main thread.
    transfer->setCompletion([hold = MainThreadHold(self)](TransferOutcome outcome) mutable {
        MainQueue::post([request = hold.take(), outcome = std::move(outcome)]() mutable {
            request->deliver(std::move(outcome));
        });
    });
    {
        std::lock_guard lock(transferMutex_);
        transfer_ = transfer;
    }
    NetworkThread::shared().start(std::move(transfer));
}

std::shared_ptr<CurlTransfer> FormRequest::makeTransfer(RequestError& error)
{
    return CurlTransfer::create(*this, error);
}

void FormRequest::deliver(TransferOutcome outcome)
{
    {
        std::lock_guard lock(transferMutex_);
        transfer_.reset();
    }
    State running = State::Running;
    if (!state_.compare_exchange_strong(running, State::Done))
        return; // cancelled meanwhile: nothing more is said
    if (async_)
        --inFlight;
    responseStatusCode_ = outcome.statusCode;
    responseBody_ = std::move(outcome.body);
    responseHeaders_ = std::move(outcome.headers);
    effectiveUrl_ = std::move(outcome.url);
    responseStringMade_ = false;
    error_ = std::move(outcome.error);
    // A change asked of the server, answered by something other than the
    // server's reply (a gateway's error page), may or may not have been made:
    // the starter hears of it as of a lost answer, and never sends it again.
    if (error_.code == 0 && changesServerState() && !NetSettings::isReply(responseStatusCode_, responseString()))
        error_ = {RequestError::kNoReply, "The answer is no reply of the server (status " +
                                              std::to_string(responseStatusCode_) + ")"};
    runCallbacks();
}

void FormRequest::runCallbacks()
{
    bool failed = error_.code != 0;
    // The owner is held for the length of its callback.
    std::shared_ptr<void> owner = delegate_.lock();
    if (!hasDelegate_ || owner) {
        // A copy: the callback may clear the request's callbacks while it runs.
        Callback callback = failed ? onFailed : onFinished;
        if (callback)
            callback(*this);
    }
    if (onEnded_) {
        auto ended = std::move(onEnded_);
        onEnded_ = nullptr;
        ended(*this, failed);
    }
}

void FormRequest::cancel()
{
    State state = state_.load();
    do {
        if (state != State::Ready && state != State::Running)
            return;
    } while (!state_.compare_exchange_weak(state, State::Cancelled));
    if (state == State::Running && async_)
        --inFlight;
    error_ = {RequestError::kCancelled, "The request was cancelled"};
    stopTransfer();
    if (onEnded_) {
        auto ended = std::move(onEnded_);
        onEnded_ = nullptr;
        ended(*this, false);
    }
}

void FormRequest::cancelReportingFailure()
{
    auto self = shared_from_this();
    State state = state_.load();
    do {
        if (state != State::Ready && state != State::Running)
            return;
    } while (!state_.compare_exchange_weak(state, State::Done));
    if (state == State::Running && async_)
        --inFlight;
    error_ = {RequestError::kCancelled, "The request was cancelled"};
    stopTransfer();
    runCallbacks();
}

void FormRequest::clearDelegatesAndCancel()
{
    onFinished = nullptr;
    onFailed = nullptr;
    delegate_.reset();
    hasDelegate_ = false;
    cancel();
}

void FormRequest::stopTransfer()
{
    std::shared_ptr<CurlTransfer> transfer;
    {
        std::lock_guard lock(transferMutex_);
        transfer = transfer_;
    }
    if (transfer)
        transfer->cancel();
}

const std::string& FormRequest::responseString() const
{
    if (!responseStringMade_) {
        responseStringMade_ = true;
        responseString_.clear();
        std::string upper = text::toUpper(responseEncoding_);
        const bool utf8 = upper == "UTF-8" || upper == "UTF8";
        bodyIsText_ = utf8 && text::isValidUtf8(responseBody_);
        if (!utf8)
            responseString_ = text::decodeBytes(responseData(), responseEncoding_).value_or("");
    }
    return bodyIsText_ ? responseBody_ : responseString_;
}

int FormRequest::inFlightCount()
{
    return inFlight.load();
}

} // namespace platform
