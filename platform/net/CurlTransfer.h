#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "platform/net/NetSettings.h"
#include "platform/net/TransferOutcome.h"
#include "platform/net/Url.h"

namespace platform {

class FormRequest;
class TransferDriver;

// One request's curl easy handle with its body, headers and reply, driven by a
// TransferDriver. Only the driver's thread touches it while it runs, except for
// cancel(), which any thread may call.
class CurlTransfer {
public:
    using Completion = std::function<void(TransferOutcome)>;

    // Builds the transfer of `request`; answers nothing and sets `error` when the
    // request cannot be built (a file field that cannot be read).
    static std::shared_ptr<CurlTransfer> create(const FormRequest& request, RequestError& error);
    // Initialises libcurl once for the process.
    static void initializeLibrary();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return easy_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }

    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

    // When the current attempt gives up for want of progress (monotonic seconds);
    // libcurl itself ends an attempt that passes its absolute deadline.
    double deadline() const { return lastActivity_ + timeoutSeconds_; }
    // The host and port the request connects to, so that a driver can limit
    // the connections to one server.
    const std::string& hostKey() const { return hostKey_; }
    // Prepares another attempt after a time-out; answers false when no retry is left.
    bool prepareRetry();
    // Restarts the time-out for a new attempt.
    void markStarted();

    // After a reply that redirects: points the transfer at the address it
    // goes on to and answers true, so that the driver starts it again. Any
    // other reply answers false, and so does a redirect that may not be
    // followed, which finish() then reports as the failure.
    bool followRedirect();

    // Ends the transfer with curl's result, or with an error of our own, and
    // hands the outcome to the completion once.
    void finish(CURLcode result);
    void finishWith(RequestError error);
    // Drops the completion unheard, for transfers left over when the process ends.
    void abandon();

private:
    friend class TransferDriver;
    CurlTransfer();

    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                          curl_off_t upNow);
    static RequestError errorFor(CURLcode result, const char* detail);
    void complete();
    // Opens a connection of its own for a request that must reach the server
    // once, or that keeps no connection.
    void applyConnectionRule();

    // A file field's bytes, read from disk as the request starts, which curl
    // reads from here as it sends rather than from a copy of its own.
    struct FileBody {
        explicit FileBody(std::string read) : bytes(std::move(read)) {}
        std::string bytes;
        std::size_t at = 0;
    };
    static size_t onFileBodyRead(char* out, size_t size, size_t count, void* body);
    static int onFileBodySeek(void* body, curl_off_t offset, int origin);

    CURL* easy_ = nullptr;
    curl_mime* mime_ = nullptr;
    std::vector<std::unique_ptr<FileBody>> fileBodies_;
    curl_slist* headers_ = nullptr;
    std::string postBody_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};

    double timeoutSeconds_ = 10.0;
    int retriesLeft_ = 0;
    std::size_t maxBodyBytes_ = 0;
    bool tooLarge_ = false;
    std::string hostKey_;
    std::string method_;
    bool persistent_ = true;
    // The request changes the server's state: never sent twice by any layer.
    bool sentOnce_ = false;
    // The address the current hop goes to; none when it does not parse.
    std::optional<Url> address_;
    // Set by the first hop to https: the rest of the chain stays https.
    bool secure_ = false;
    int redirectsLeft_ = 10;
    NetSettings::RedirectRule redirectRule_;
    RequestError refusedRedirect_;
    double lastActivity_ = 0;
    curl_off_t lastDown_ = 0;
    curl_off_t lastUp_ = 0;

    std::atomic<bool> cancelled_{false};
    std::atomic<TransferDriver*> driver_{nullptr};
    TransferOutcome outcome_;
    Completion completion_;
};

} // namespace platform
