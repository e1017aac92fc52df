#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class Url;

// Settings of the HTTP client for the whole process.
class NetSettings {
public:
    // Every request time-out is multiplied by this factor (default 1.0), so that
    // tests of time-outs and retries run in a fraction of a second.
    static double timeoutScale();
    static void setTimeoutScale(double scale);
    // A factor of some requests' own, in place of timeoutScale(): told the
    // address of each request as it starts, on the thread that starts it, the
    // rule gives its factor, or nothing for timeoutScale(). None by default.
    using TimeoutScaleRule = std::function<std::optional<double>(const Url& requested)>;
    static void setTimeoutScaleRule(TimeoutScaleRule rule);
    static double timeoutScaleFor(const Url& requested);

    // A file of certificates that https requests trust instead of the
    // system's, so tests can speak to a local secure server; empty (the
    // default) for the system's own.
    static std::string certificateAuthorityFile();
    static void setCertificateAuthorityFile(std::string path);

    // Where a redirected request goes on: the rule turns each address a server
    // redirects the request to into the address it follows. It runs on the
    // thread that drives the request, so it holds whatever it reads.
    using RedirectRule = std::function<std::string(const Url& next)>;
    // Makes the rule of one request from the address it was started with, on
    // the thread that starts it; an empty rule, or no maker (the default),
    // follows the server's addresses as they are.
    using RedirectRuleMaker = std::function<RedirectRule(const Url& requested)>;
    static void setRedirectRuleMaker(RedirectRuleMaker maker);
    static RedirectRule redirectRuleFor(const Url& requested);

    // What an answer to a request that changes the server's state
    // (FormRequest::changesServerState()) must be to count as the server's
    // reply, told its status and its text; an answer it refuses fails the
    // request with RequestError::kNoReply, so that the starter takes it as it
    // takes a lost answer: the change may or may not have been made. It runs
    // on the thread that delivers the request, so it holds whatever it reads.
    // None by default: every answer is a reply.
    using ReplyRule = std::function<bool(int status, std::string_view text)>;
    static void setReplyRule(ReplyRule rule);
    static bool isReply(int status, std::string_view text);

    // Told the address of every request as it starts, on the thread that
    // starts it, once its transfer is built (a request that cannot be built
    // sends nothing), so that a test sees what the app asks of a server that
    // refuses every connection. None by default. Observers are added beside
    // each other, never in place of one: each is told every request, in the
    // order they were added, so one a test adds for itself leaves the one the
    // test environment keeps (StartedRequests, which receivedNothing reads)
    // seeing every request too. The observation lasts as long as the handle
    // addRequestObserver answers; an observer runs under a lock its removal
    // waits for, so it neither starts a request nor adds or removes an observer.
    using RequestObserver = std::function<void(const std::string& url)>;
    class RequestObservation;
    [[nodiscard]] static RequestObservation addRequestObserver(RequestObserver observer);
    // How many observers there are.
    static std::size_t requestObserverCount();
    static void requestStarting(const std::string& url);
};

// One observer of NetSettings::addRequestObserver: removed when this goes,
// or at remove(), after every call of it under way has returned.
class NetSettings::RequestObservation {
public:
    RequestObservation() = default;
    RequestObservation(RequestObservation&& other) noexcept : key_(std::exchange(other.key_, 0)) {}
    RequestObservation& operator=(RequestObservation&& other) noexcept;
    RequestObservation(const RequestObservation&) = delete;
    RequestObservation& operator=(const RequestObservation&) = delete;
    ~RequestObservation() { remove(); }

    void remove();
    bool active() const { return key_ != 0; }

private:
    friend class NetSettings;
    explicit RequestObservation(unsigned long long key) : key_(key) {}
    unsigned long long key_ = 0;
};

} // namespace platform
