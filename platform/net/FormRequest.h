#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/RequestError.h"
#include "platform/net/TransferOutcome.h"

namespace platform {

class CurlTransfer;
class RequestQueue;

// The app's HTTP client: one request with form fields, file fields, headers, a
// time-out and retries, started blocking or asynchronously.
//
// Any HTTP reply, whatever its status, counts as finished; only a transport
// fault (no connection, time-out, a broken reply, a request that cannot be
// built) counts as failed, and an answer to a request that changes the
// server's state that the process's reply rule says is no reply of the
// server (NetSettings::setReplyRule, RequestError::kNoReply). Callbacks run on the main thread for asynchronous
// starts and on the calling thread for blocking ones, and never after cancel():
// a request that was cancelled says nothing more. A request keeps itself alive
// while it runs, so its starter need not hold it.
class FormRequest : public std::enable_shared_from_this<FormRequest> {
public:
    using Callback = std::function<void(FormRequest&)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<FormRequest> create(std::string url);
    ~FormRequest();

    const std::string& url() const { return url_; }
    // The address the reply came from: url(), or where its redirects led.
    const std::string& effectiveUrl() const { return effectiveUrl_.empty() ? url_ : effectiveUrl_; }

    // "GET" (the default), "POST", or another method; form values and files are
    // sent in the body of every method except GET and HEAD, which send none.
    void setRequestMethod(std::string method);
    const std::string& requestMethod() const { return method_; }

    // Form values, sent in the order added. The body is urlencoded unless a file
    // was added; then it is multipart, the values first and the files after.
    void addPostValue(std::string key, std::string value);
    // A file field read from disk when the request starts; a file that cannot be
    // read makes the request fail with kUnableToBuild.
    void addFile(std::string filePath, std::string fileName, std::string contentType, std::string key);
    // A file field from bytes in memory.
    void addData(std::vector<uint8_t> bytes, std::string fileName, std::string contentType, std::string key);
    void addRequestHeader(std::string name, std::string value);

    // Seconds without any progress after which an attempt gives up (default 10),
    // scaled by NetSettings::timeoutScale().
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    double timeOutSeconds() const { return timeOutSeconds_; }
    // Seconds one attempt may take in all, however steadily its reply trickles
    // in (default kDefaultAttemptDeadline), scaled like the time-out. A request
    // therefore ends within (retries + 1) times this.
    void setAttemptDeadlineSeconds(double seconds) { attemptDeadlineSeconds_ = seconds; }
    double attemptDeadlineSeconds() const { return attemptDeadlineSeconds_; }
    // How many more attempts a timed-out request makes before it fails (default
    // 0). Only requests that are safe to send twice are retried (see
    // changesServerState()): a timed-out order may well have reached the server.
    void setNumberOfTimesToRetryOnTimeout(int times) { retriesOnTimeout_ = times; }
    int numberOfTimesToRetryOnTimeout() const { return retriesOnTimeout_; }
    // Whether the request changes something on the server, so that it must reach
    // it at most once: every method but GET and HEAD does, and a GET that the
    // server takes as an act (a refund, a sign-in, a payment's confirmation)
    // says so here. Such a request is never retried, and never sent on a reused
    // connection, whose loss libcurl would answer by sending it again: an answer
    // lost after the server took it fails the request.
    void setChangesServerState(bool changes) { changesServerState_ = changes; }
    bool changesServerState() const { return changesServerState_ || !(method_ == "GET" || method_ == "HEAD"); }
    // The most bytes of reply body taken (default kDefaultMaxResponseBytes); a
    // longer reply fails with RequestError::kTooLarge as soon as it passes the
    // limit, so it is never held whole.
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }
    std::size_t maxResponseBytes() const { return maxResponseBytes_; }

    static constexpr double kDefaultAttemptDeadline = 60;
    // Enough for any JSON reply or web page of the app.
    static constexpr std::size_t kDefaultMaxResponseBytes = 4u << 20;
    // When false, the request neither reuses a connection nor leaves its own open
    // for others (default true).
    void setShouldAttemptPersistentConnection(bool persistent) { persistent_ = persistent; }
    bool shouldAttemptPersistentConnection() const { return persistent_; }
    // The character set responseString() decodes the reply with (default "UTF-8";
    // any iconv name).
    void setResponseEncoding(std::string encoding) { responseEncoding_ = std::move(encoding); }
    const std::string& responseEncoding() const { return responseEncoding_; }

    // Free for the owner, so that one handler can tell its requests apart.
    int tag = 0;
    nlohmann::json userInfo;

    Callback onFinished;
    Callback onFailed;
    // When set, the callbacks run only while this owner is alive.
    void setDelegate(std::weak_ptr<void> owner);

    // Runs the request on the calling thread and returns once its callbacks have
    // run. Nothing else runs on that thread meanwhile.
    void startSynchronous();
    // Runs the request on the network thread; its callbacks run later on the
    // main run loop. Callable from any thread.
    void startAsynchronous();
    // Stops the request; no callback runs after this.
    void cancel();
    // Drops the callbacks and the delegate, then cancels.
    void clearDelegatesAndCancel();

    bool isFinished() const { return state_ == State::Done; }
    bool isCancelled() const { return state_ == State::Cancelled; }

    // The reply text decoded with responseEncoding(); empty when the bytes are
    // not valid in that encoding, as no text can be made of them. A UTF-8
    // reply is its own text: the bytes are checked, not copied.
    const std::string& responseString() const;
    std::span<const uint8_t> responseData() const
    {
        return {reinterpret_cast<const uint8_t*>(responseBody_.data()), responseBody_.size()};
    }
    int responseStatusCode() const { return responseStatusCode_; }
    const Headers& responseHeaders() const { return responseHeaders_; }
    const RequestError& error() const { return error_; }

    // Asynchronous requests started and not yet finished, failed or cancelled.
    static int inFlightCount();

private:
    friend class CurlTransfer;
    friend class RequestQueue;

    enum class State { Ready, Running, Done, Cancelled };
    struct FileField {
        std::string key;
        std::string filePath; // empty for bytes given in memory
        std::vector<uint8_t> bytes;
        std::string fileName;
        std::string contentType;
    };

    explicit FormRequest(std::string url);

    // Builds the transfer, or answers why it cannot be built.
    std::shared_ptr<CurlTransfer> makeTransfer(RequestError& error);
    void deliver(TransferOutcome outcome);
    void runCallbacks();
    // Cancels like cancel(), but tells the callbacks that the request failed as cancelled.
    void cancelReportingFailure();
    void stopTransfer();

    std::string url_;
    std::string method_ = "GET";
    std::vector<std::pair<std::string, std::string>> postValues_;
    std::vector<FileField> files_;
    Headers requestHeaders_;
    double timeOutSeconds_ = 10.0;
    double attemptDeadlineSeconds_ = kDefaultAttemptDeadline;
    int retriesOnTimeout_ = 0;
    bool changesServerState_ = false;
    std::size_t maxResponseBytes_ = kDefaultMaxResponseBytes;
    bool persistent_ = true;
    std::string responseEncoding_ = "UTF-8";

    bool hasDelegate_ = false;
    std::weak_ptr<void> delegate_;
    // Told when the request ends in any way, after its callbacks.
    std::function<void(FormRequest&, bool failed)> onEnded_;

    std::atomic<State> state_{State::Ready};
    bool async_ = false;
    std::mutex transferMutex_;
    std::shared_ptr<CurlTransfer> transfer_;

    std::string responseBody_;
    // The text of a reply in another encoding than UTF-8.
    mutable std::string responseString_;
    mutable bool responseStringMade_ = false;
    mutable bool bodyIsText_ = false;
    int responseStatusCode_ = 0;
    std::string effectiveUrl_;
    Headers responseHeaders_;
    RequestError error_;
};

} // namespace platform
