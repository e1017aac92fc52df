#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Text.h"
#include "platform/net/FormRequest.h"
#include "platform/net/NetSettings.h"
#include "platform/net/TransferDriver.h"
#include "platform/net/Url.h"

namespace platform {

namespace {

std::string escape(CURL* easy, const std::string& text)
{
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

long milliseconds(double seconds)
{
    return std::max(1L, static_cast<long>(std::ceil(seconds * 1000)));
}

} // namespace

void CurlTransfer::initializeLibrary()
{
    // curl_global_init is not safe against other threads using curl, so it runs
    // once, on the first request, before the network thread exists.
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialized;
}

CurlTransfer::CurlTransfer() = default;

CurlTransfer::~CurlTransfer()
{
    if (easy_)
        curl_easy_cleanup(easy_);
    curl_mime_free(mime_);
    curl_slist_free_all(headers_);
}

std::shared_ptr<CurlTransfer> CurlTransfer::create(const FormRequest& request, RequestError& error)
{
    initializeLibrary();
    std::shared_ptr<CurlTransfer> transfer(new CurlTransfer);
    CURL* easy = transfer->easy_ = curl_easy_init();
    if (!easy) {
        error = {RequestError::kUnableToBuild, "No HTTP handle could be made"};
        return nullptr;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url_.c_str());
    // An address that does not parse fails on its own when the transfer runs.
    auto address = transfer->address_ = Url::parse(request.url_);
    if (address) {
        transfer->hostKey_ = address->host() + ":" + std::to_string(address->port());
        transfer->secure_ = address->scheme() == "https";
        transfer->redirectRule_ = NetSettings::redirectRuleFor(*address);
    }
    transfer->method_ = request.method_;
    transfer->sentOnce_ = request.changesServerState();
    // Only the web's own schemes: a URL from a reply must never read local files.
    // Redirects are followed by followRedirect(), so that the redirect rule
    // sees every address before a request goes there.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    transfer->persistent_ = request.persistent_;
    if (!request.persistent_)
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    transfer->applyConnectionRule();

    bool hasContentType = false;
    for (const auto& [name, value] : request.requestHeaders_) {
        hasContentType = hasContentType || text::toLower(name) == "content-type";
        // curl sends "Name;" as a header with an empty value; "Name:" would remove it.
        transfer->headers_ = curl_slist_append(transfer->headers_,
                                               (value.empty() ? name + ";" : name + ": " + value).c_str());
    }

    const std::string& method = request.method_;
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (!request.files_.empty()) {
            curl_mime* mime = transfer->mime_ = curl_mime_init(easy);
            for (const auto& [key, value] : request.postValues_) {
                curl_mimepart* part = curl_mime_addpart(mime);
                curl_mime_name(part, key.c_str());
                curl_mime_data(part, value.data(), value.size());
            }
            for (const auto& file : request.files_) {
                curl_mimepart* part = curl_mime_addpart(mime);
                curl_mime_name(part, file.key.c_str());
                curl_mime_filename(part, file.fileName.c_str());
                curl_mime_type(part, file.contentType.empty() ? "application/octet-stream" : file.contentType.c_str());
                if (file.filePath.empty()) {
                    curl_mime_data(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
                    continue;
                }
                std::optional<std::string> fromDisk = AtomicFile::read(file.filePath);
                if (!fromDisk) {
                    error = {RequestError::kUnableToBuild, "The file " + file.filePath + " could not be read"};
                    return nullptr;
                }
                // curl_mime_data would copy the bytes, a news tip's photos
                // some 84 MB: the transfer keeps the one copy and lends it.
                FileBody& body =
                    *transfer->fileBodies_.emplace_back(std::make_unique<FileBody>(std::move(*fromDisk)));
                curl_mime_data_cb(part, static_cast<curl_off_t>(body.bytes.size()), &CurlTransfer::onFileBodyRead,
                                  &CurlTransfer::onFileBodySeek, nullptr, &body);
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        } else {
            std::string& body = transfer->postBody_;
            for (const auto& [key, value] : request.postValues_) {
                if (!body.empty())
                    body += '&';
                body += escape(easy, key) + "=" + escape(easy, value);
            }
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
            if (!hasContentType)
                transfer->headers_ = curl_slist_append(
                    transfer->headers_, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        }
        if (method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        // Without this curl waits for a "100 Continue" that many servers never
        // send, and sends the whole request again after a 417.
        transfer->headers_ = curl_slist_append(transfer->headers_, "Expect:");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers_);

    if (std::string authorities = NetSettings::certificateAuthorityFile(); !authorities.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, authorities.c_str());
    const double scale = address ? NetSettings::timeoutScaleFor(*address) : NetSettings::timeoutScale();
    transfer->timeoutSeconds_ = request.timeOutSeconds_ * scale;
    // libcurl ends an attempt at its deadline even while bytes still arrive.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(request.attemptDeadlineSeconds_ * scale));
    // A declared length over the limit is refused before any body arrives;
    // onBody() holds the limit for replies of undeclared length.
    transfer->maxBodyBytes_ = request.maxResponseBytes_;
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes_));
    transfer->retriesLeft_ = !transfer->sentOnce_ && request.retriesOnTimeout_ > 0 ? request.retriesOnTimeout_ : 0;
    // Only a request that goes out: one that could not be built sends nothing.
    NetSettings::requestStarting(request.url_);
    return transfer;
}

size_t CurlTransfer::onFileBodyRead(char* out, size_t size, size_t count, void* body)
{
    auto& file = *static_cast<FileBody*>(body);
    const std::size_t taken = std::min(size * count, file.bytes.size() - file.at);
    std::memcpy(out, file.bytes.data() + file.at, taken);
    file.at += taken;
    return taken;
}

int CurlTransfer::onFileBodySeek(void* body, curl_off_t offset, int origin)
{
    // curl goes back to the start of a part to send it again (a retry, a redirect).
    auto& file = *static_cast<FileBody*>(body);
    const curl_off_t from = origin == SEEK_CUR ? static_cast<curl_off_t>(file.at)
                            : origin == SEEK_END ? static_cast<curl_off_t>(file.bytes.size())
                                                 : 0;
    if (offset < -from || offset > static_cast<curl_off_t>(file.bytes.size()) - from)
        return CURL_SEEKFUNC_FAIL;
    file.at = static_cast<std::size_t>(from + offset);
    return CURL_SEEKFUNC_OK;
}

void CurlTransfer::applyConnectionRule()
{
    // libcurl sends a request again, on another connection, when a reused one
    // ends before a byte of the reply: it takes the server to have closed it
    // while idle. But the server may have taken the request and lost only its
    // answer; an order or a refund sent again is a second one. On a connection
    // opened for it a request is sent once, and a lost answer fails it.
    curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, persistent_ && !sentOnce_ ? 0L : 1L);
}

void CurlTransfer::cancel()
{
    cancelled_.store(true);
    if (TransferDriver* driver = driver_.load())
        driver->wake();
}

bool CurlTransfer::prepareRetry()
{
    if (retriesLeft_ <= 0)
        return false;
    --retriesLeft_;
    outcome_ = TransferOutcome{};
    tooLarge_ = false;
    return true;
}

void CurlTransfer::markStarted()
{
    lastActivity_ = Clock::monotonic();
    lastDown_ = 0;
    lastUp_ = 0;
}

bool CurlTransfer::followRedirect()
{
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    const bool redirects = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (!redirects || !location)
        return false;
    auto next = Url::parse(location);
    if (!next || !next->isWeb()) {
        refusedRedirect_ = {RequestError::kUnableToBuild, std::string("The redirect to ") + location + " is refused"};
        return false;
    }
    if (redirectsLeft_ <= 0) {
        refusedRedirect_ = {RequestError::kOtherFailure, "The request was redirected too many times"};
        return false;
    }
    auto followed = redirectRule_ ? Url::parse(redirectRule_(*next)) : next;
    // As browsers do: a form posted to a page that has moved is not posted
    // again; the new page is fetched. Any other redirect of a request with a
    // body sends the body again, so it goes on only within the origin that
    // asked for it: a form's fields (a password, a session token) never reach
    // another host. And once a hop is secure, the rest of the chain is.
    const bool dropsBody = method_ == "POST" && (status == 301 || status == 302 || status == 303);
    const bool sendsBody = method_ != "GET" && method_ != "HEAD" && !dropsBody;
    if (!followed) {
        refusedRedirect_ = {RequestError::kUnableToBuild, std::string("The redirect to ") + location + " is refused"};
        return false;
    }
    // The request itself was sound: it fails as any request the server did
    // not answer, not as one that could not be built.
    if ((secure_ && followed->scheme() != "https") || (sendsBody && !(address_ && address_->sameOrigin(*followed)))) {
        refusedRedirect_ = {RequestError::kOtherFailure, std::string("The redirect to ") + location + " is refused"};
        return false;
    }
    --redirectsLeft_;
    if (dropsBody) {
        // The form was taken; the page it leads to is fetched as any page.
        method_ = "GET";
        sentOnce_ = false;
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
        applyConnectionRule();
    }
    address_ = std::move(followed);
    curl_easy_setopt(easy_, CURLOPT_URL, address_->text().c_str());
    hostKey_ = address_->host() + ":" + std::to_string(address_->port());
    secure_ = secure_ || address_->scheme() == "https";
    outcome_ = TransferOutcome{};
    tooLarge_ = false;
    return true;
}

void CurlTransfer::finish(CURLcode result)
{
    if (result == CURLE_OK && refusedRedirect_.code != 0) {
        outcome_ = TransferOutcome{};
        outcome_.error = refusedRedirect_;
    } else if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        outcome_.statusCode = static_cast<int>(status);
        char* url = nullptr;
        curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url);
        outcome_.url = url ? url : "";
    } else if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        outcome_.body.clear();
        outcome_.error = {RequestError::kTooLarge,
                          "The reply is longer than " + std::to_string(maxBodyBytes_) + " bytes"};
    } else {
        outcome_.error = errorFor(result, errorBuffer_);
    }
    complete();
}

void CurlTransfer::finishWith(RequestError error)
{
    outcome_.error = std::move(error);
    complete();
}

void CurlTransfer::complete()
{
    Completion completion;
    completion.swap(completion_);
    if (completion)
        completion(std::move(outcome_));
}

void CurlTransfer::abandon()
{
    // Dropping the completion may release the request that owns this transfer;
    // the caller holds its own reference, so this object outlives the swap.
    Completion completion;
    completion.swap(completion_);
}

RequestError CurlTransfer::errorFor(CURLcode result, const char* detail)
{
    std::string message = detail && *detail ? detail : curl_easy_strerror(result);
    switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return {RequestError::kConnectionFailure, message};
    case CURLE_OPERATION_TIMEDOUT:
        return {RequestError::kTimedOut, message};
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return {RequestError::kUnableToBuild, message};
    default:
        return {RequestError::kOtherFailure, message};
    }
}

size_t CurlTransfer::onBody(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    auto& body = transfer->outcome_.body;
    if (size * count > transfer->maxBodyBytes_ - body.size()) {
        // Anything but the full count makes libcurl abort the transfer.
        transfer->tooLarge_ = true;
        return 0;
    }
    body.append(data, size * count);
    return size * count;
}

size_t CurlTransfer::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    auto& headers = transfer->outcome_.headers;
    if (line.starts_with("HTTP/")) {
        // A new status line: the reply after a redirect or an interim reply.
        headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    if (downNow != transfer->lastDown_ || upNow != transfer->lastUp_) {
        transfer->lastDown_ = downNow;
        transfer->lastUp_ = upNow;
        transfer->lastActivity_ = Clock::monotonic();
    }
    return 0;
}

} // namespace platform
