/*
 * Turns each request the bounded HTTP server hands over into a RecordedRequest, refusing an
 * oversized or malformed query or form before anything is recorded, then keeps and counts it,
 * applies its path's steering or faults, and answers from a handler, canned reply, prefix handler
 * or sample data. Everything set up for serving (handlers, replies, faults, steerings, arrivals,
 * the gate, the sample data and the kept requests) sits behind mutex_. serve copies what it needs
 * under the lock and runs every callback, handler and gate with the lock released. A request
 * therefore keeps the settings it was taken with, even when a test replaces them meanwhile.
 */
#include "devserver/DevServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <variant>

#include "devserver/BoundedHttpServer.h"
#include "devserver/MultipartForm.h"
#include "devserver/RequestFraming.h"
#include "platform/foundation/Text.h"

namespace devserver {

namespace {

// Bytes that are neither JSON nor anything else a client could parse, though
// still valid UTF-8, so that they reach the client's JSON reader.
constexpr const char* kGarbage = "<html><body>Bad Gateway</body></html>{\"Code\":0,\"Data\":[{";

// Decodes a form or query component: '+' is a blank and %XX a byte; a stray
// '%' is kept as it is. In a path, '+' is itself.
std::string decodeComponent(const std::string& text, bool plusIsBlank = true)
{
    using platform::text::hexDigit;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (plusIsBlank && text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // Two hex digits make one byte, e.g. "%2F" gives 2 * 16 + 15 = 47, a '/'.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // Skips the two digits; the loop's ++i then moves past the last of them.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

RecordedRequest::Pairs parsePairs(std::string_view text)
{
    RecordedRequest::Pairs pairs;
    std::size_t start = 0;
    // The <= lets a piece after a trailing '&' be looked at and skipped as empty: "a=1&&b" gives
    // (a, 1) and (b, ""), and an empty text gives no pairs.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string piece(text.substr(start, end - start));
        if (!piece.empty()) {
            // Only the first '=' splits, so "a=b=c" is name "a", value "b=c"; name and value are
            // decoded apart, so an encoded "%3D" stays inside the name.
            std::size_t equals = piece.find('=');
            if (equals == std::string::npos)
                pairs.emplace_back(decodeComponent(piece), "");
            else
                pairs.emplace_back(decodeComponent(piece.substr(0, equals)), decodeComponent(piece.substr(equals + 1)));
        }
        // At the last piece end equals the size, so start passes it and the loop ends.
        start = end + 1;
    }
    return pairs;
}

// Fields of a query or a urlencoded body, counted before one is made: at
// most one more than their separators.
bool hasMoreFieldsThan(std::string_view text, std::size_t most)
{
    // Counting separators on the raw text allocates nothing: with a limit of 256, 256 '&' could
    // make 257 fields and refuse, while 255 pass; empty pieces count too.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '&')) >= most;
}

bool hasLongName(const RecordedRequest::Pairs& pairs)
{
    // Compares the decoded names, the ones the record keeps.
    return std::any_of(pairs.begin(), pairs.end(),
                       [](const auto& pair) { return pair.first.size() > DevServer::kMaxNameBytes; });
}

// What a fault's own callback threw. The callback is a test's code, not the
// server's: its request is answered 500 saying so, where letting it go on
// would end the whole test program.
struct CallbackThrew {
    std::string text;
};

// Runs the callback a fault named `fault` was given; whatever it throws but a
// failure to allocate (which ends the request 503, as anywhere) becomes a
// CallbackThrew naming it.
template <typename Call>
decltype(auto) runCallback(const char* fault, Call&& call)
{
    // std::bad_alloc derives from std::exception, so its handler must come first or an allocation
    // failure would be wrapped into a 500 as well.
    try {
        return call();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        throw CallbackThrew{std::string("the ") + fault + " callback threw: " + error.what()};
    } catch (...) {
        throw CallbackThrew{std::string("the ") + fault + " callback threw something that is no std::exception"};
    }
}

WireReply wireReply(Reply&& reply)
{
    WireReply wire;
    wire.status = reply.status;
    wire.contentType = std::move(reply.contentType);
    wire.headers = std::move(reply.headers);
    wire.body = std::move(reply.body);
    wire.kept = std::move(reply.kept);
    return wire;
}

// The reply `make` makes, or, when a fault's callback threw, a 500 saying so:
// a test's own fault fails its test, never the process.
template <typename Make>
WireReply answeringCallbackFailures(Make&& make)
{
    // Only CallbackThrew is caught here; any other exception goes on to the caller.
    try {
        return make();
    } catch (const CallbackThrew& threw) {
        return wireReply(Reply{500, threw.text, "text/plain; charset=utf-8"});
    }
}

// The request as the door read it, with its query, form fields and files, or
// the refusal of what is larger than the server takes (414 for its query,
// 413 for its form) or malformed (400).
std::variant<RecordedRequest, WireReply> recordOf(WireRequest& request)
{
    // With no '?' the mark is npos, and substr(0, npos) takes the whole target as the path. The
    // path is decoded with '+' kept; the query is kept raw and parsed separately.
    RecordedRequest recorded;
    recorded.method = request.head.method;
    const std::string& target = request.head.target;
    const std::size_t mark = target.find('?');
    recorded.path = decodeComponent(target.substr(0, mark), false);
    recorded.peerPort = request.peerPort;
    if (mark != std::string::npos)
        recorded.query = target.substr(mark + 1);
    // Checked before parsing, so a huge query is refused without building its pairs.
    if (hasMoreFieldsThan(recorded.query, DevServer::kMaxQueryFields))
        return WireReply::refusal(414, "request query too large");
    recorded.queryParams = parsePairs(recorded.query);
    if (hasLongName(recorded.queryParams))
        return WireReply::refusal(414, "request query too large");
    // Read before the loop below moves the head's headers into the record.
    const std::string contentType = request.head.value("Content-Type");
    for (auto& header : request.head.headers)
        recorded.headers.push_back(std::move(header));
    // Kept as the door read it: the raw body and the files are views of it.
    recorded.received = std::move(request.body);
    const std::string_view body = recorded.received.bytes();
    // A non-empty boundary selects multipart reading; such a record leaves `body` unset, since
    // only the non-multipart path below assigns it.
    if (const std::string boundary = MultipartForm::boundaryOf(contentType); !boundary.empty()) {
        auto read = MultipartForm::read(body, boundary,
                                        {DevServer::kMaxFormFields, DevServer::kMaxNameBytes});
        // The multipart reader decides both the status and the text of the refusal.
        if (auto* refused = std::get_if<Refusal>(&read))
            return WireReply::refusal(refused->status, refused->text);
        // Parts arrive in the order they were sent; a part with a file name is a file.
        for (FormPart& part : std::get<std::vector<FormPart>>(read)) {
            if (part.isFile)
                recorded.files.push_back(
                    {std::move(part.name), std::move(part.fileName), std::move(part.contentType), part.content});
            else
                recorded.formFields.emplace_back(std::move(part.name), std::string(part.content));
        }
        return recorded;
    }
    // A multipart type that names no boundary cannot be split into parts, so it is refused 400
    // rather than kept as a raw body.
    if (contentType.starts_with("multipart/form-data"))
        return WireReply::refusal(400, "a multipart body names its boundary");
    recorded.body = body;
    if (contentType.starts_with("application/x-www-form-urlencoded")) {
        // Same separator count as for the query, but a form beyond the bounds is answered 413
        // instead of 414.
        if (hasMoreFieldsThan(recorded.body, DevServer::kMaxFormFields))
            return WireReply::refusal(413, "request too large");
        recorded.formFields = parsePairs(recorded.body);
        if (hasLongName(recorded.formFields))
            return WireReply::refusal(413, "request too large");
    }
    return recorded;
}

} // namespace

DevServer::DevServer() = default;

// server_ is declared first, so it would otherwise be destroyed last, after the mutex and maps its
// callback reaches through `this`; stopping here ends it first.
DevServer::~DevServer()
{
    stop();
}

void DevServer::start(const std::string& address, int port)
{
    // A second start() while running is ignored, keeping the first address and port.
    if (server_)
        return;
    auto server = std::make_unique<BoundedHttpServer>(
        kMaxBodyBytes, [this](WireRequest& request) { return answeringCallbackFailures([&] { return serve(request); }); });
    // Port 0 asks for a free port; the bound one comes back, and 0 or below means binding failed.
    port = server->start(address, port);
    if (port <= 0)
        throw std::runtime_error("the stand-in server could not bind " + address);
    // Set only after a successful bind; on a throw the local server is destroyed and the earlier
    // values stay.
    address_ = address;
    port_ = port;
    server_ = std::move(server);
}

void DevServer::stop()
{
    if (!server_)
        return;
    server_->stop();
    server_.reset();
}

std::size_t DevServer::bytesInFlight() const
{
    // 0 before start() or after stop().
    return server_ ? server_->bytesInFlight() : 0;
}

std::size_t DevServer::bodyBytesOnDisk() const
{
    return server_ ? server_->bodyBytesOnDisk() : 0;
}

std::string DevServer::baseUrl() const
{
    return "http://" + address_ + ":" + std::to_string(port_);
}

void DevServer::handle(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(mutex_);
    // The key "METHOD /path" makes a handler specific to its method; a later call for the same
    // pair replaces it.
    handlers_[method + " " + path] = std::move(handler);
}

void DevServer::handlePrefix(const std::string& method, const std::string& prefix, Handler handler)
{
    std::lock_guard lock(mutex_);
    prefixHandlers_[method + " " + prefix] = std::move(handler);
}

void DevServer::setGate(Gate gate)
{
    std::lock_guard lock(mutex_);
    gate_ = std::move(gate);
}

void DevServer::setReply(const std::string& path, int status, std::string body, std::string contentType)
{
    std::lock_guard lock(mutex_);
    // Keyed by path alone, so the canned reply answers every method.
    replies_[path] = Reply{status, std::move(body), std::move(contentType), {}};
}

void DevServer::loadSampleData(const std::filesystem::path& folder)
{
    // Loaded before taking the lock, so reading the folder does not stall serving; if it throws,
    // the previous sample data stays.
    auto data = SampleData::load(folder);
    std::lock_guard lock(mutex_);
    sampleData_ = std::move(data);
}

void DevServer::delay(const std::string& path, double seconds)
{
    std::lock_guard lock(mutex_);
    // Each fault setter merges into one Faults per path, so faults combine, and any fault entry
    // makes its path count as routed.
    faults_[path].delaySeconds = seconds;
}

void DevServer::fail(const std::string& path, int status)
{
    std::lock_guard lock(mutex_);
    faults_[path].failStatus = status;
}

void DevServer::closeConnection(const std::string& path)
{
    std::lock_guard lock(mutex_);
    faults_[path].closeConnection = true;
}

void DevServer::loseAnswer(const std::string& path)
{
    std::lock_guard lock(mutex_);
    faults_[path].loseAnswer = true;
}

void DevServer::garbage(const std::string& path)
{
    std::lock_guard lock(mutex_);
    faults_[path].garbage = true;
}

void DevServer::trickle(const std::string& path, double seconds)
{
    std::lock_guard lock(mutex_);
    faults_[path].trickleSeconds = seconds;
}

void DevServer::flood(const std::string& path, std::size_t bytes, bool declareLength)
{
    std::lock_guard lock(mutex_);
    faults_[path].floodBytes = bytes;
    faults_[path].floodDeclared = declareLength;
}

void DevServer::closeMidBody(const std::string& path)
{
    std::lock_guard lock(mutex_);
    faults_[path].closeMidBody = true;
}

void DevServer::redirect(const std::string& path, std::string location, int status, bool keepQuery)
{
    std::lock_guard lock(mutex_);
    faults_[path].redirectTo = std::move(location);
    faults_[path].redirectStatus = status;
    faults_[path].redirectKeepsQuery = keepQuery;
}

void DevServer::rewriteBody(const std::string& path, std::function<std::string(const std::string&)> rewrite)
{
    std::lock_guard lock(mutex_);
    faults_[path].rewrite = std::move(rewrite);
}

void DevServer::steer(const std::string& path, Steering steering)
{
    std::lock_guard lock(mutex_);
    steerings_[path] = std::move(steering);
}

void DevServer::holdArrivals(const std::string& path, Arrival arrival)
{
    std::lock_guard lock(mutex_);
    arrivals_[path] = std::move(arrival);
}

void DevServer::clearFaults()
{
    // Handlers, canned replies, the gate and the sample data stay.
    std::lock_guard lock(mutex_);
    faults_.clear();
    steerings_.clear();
    arrivals_.clear();
}

std::vector<RecordedRequest> DevServer::requests() const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> kept;
    kept.reserve(requests_.size());
    // Copies each record, so what the caller holds is unaffected by later eviction or
    // clearRequests().
    for (const auto& request : requests_)
        kept.push_back(*request);
    return kept;
}

std::vector<RecordedRequest> DevServer::requestsTo(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> found;
    for (const auto& request : requests_)
        if (request->path == path)
            found.push_back(*request);
    return found;
}

std::size_t DevServer::requestCount(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto found = requestCounts_.find(path);
    // Counted by path alone, across methods.
    return found == requestCounts_.end() ? 0 : found->second;
}

std::size_t DevServer::receivedCount() const
{
    std::lock_guard lock(mutex_);
    return receivedCount_;
}

std::optional<std::vector<RecordedRequest>> DevServer::requestsSince(std::size_t mark) const
{
    std::lock_guard lock(mutex_);
    // With 10 received and 4 kept: mark 7 gives the last 3; mark 5 needs 5 and gives nothing; mark
    // 11 gives nothing; mark 10 gives an empty list.
    if (mark > receivedCount_ || receivedCount_ - mark > requests_.size())
        return std::nullopt;
    std::vector<RecordedRequest> since;
    // The newest receivedCount_ - mark kept entries are exactly those that arrived after the mark.
    for (auto it = requests_.end() - static_cast<std::ptrdiff_t>(receivedCount_ - mark); it != requests_.end(); ++it)
        since.push_back(**it);
    return since;
}

void DevServer::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
    // receivedCount_ is left, so marks taken before stay comparable; afterwards any mark below it
    // yields nothing.
    keptBytes_ = 0;
    keptDiskBytes_ = 0;
    requestCounts_.clear();
}

void DevServer::keep(std::shared_ptr<const RecordedRequest> request)
{
    requests_.push_back(std::move(request));
    // What the kept request takes, which its own strings' sizes decide.
    keptBytes_ += requests_.back()->bytes();
    keptDiskBytes_ += requests_.back()->diskBytes();
    ++receivedCount_;
    // The newest is kept whatever its size (its memory is within what the
    // door lets a body hold, its file within kMaxBodyBytes, within the
    // budgets); older ones go first.
    while (requests_.size() > 1
           && (requests_.size() > kKeptRequests || keptBytes_ > kKeptBytes || keptDiskBytes_ > kKeptDiskBytes)) {
        keptBytes_ -= requests_.front()->bytes();
        keptDiskBytes_ -= requests_.front()->diskBytes();
        requests_.pop_front();
    }
}

bool DevServer::routed(const RecordedRequest& request) const
{
    // Handlers are matched by method and path, canned replies, faults and steerings by path alone.
    const std::string route = request.method + " " + request.path;
    return handlers_.contains(route) || replies_.contains(request.path) || faults_.contains(request.path)
           || steerings_.contains(request.path) || longestPrefixHandler(route)
           || (sampleData_ && sampleData_->has(request.method, request.path));
}

WireReply DevServer::serve(WireRequest& request)
{
    auto taken = recordOf(request);
    if (auto* refused = std::get_if<WireReply>(&taken))
        return std::move(*refused);
    // Shared by the kept deque and a delayed reply's closure, so the record outlives this call
    // without a copy.
    const auto kept = std::make_shared<const RecordedRequest>(std::move(std::get<RecordedRequest>(taken)));
    const RecordedRequest& recorded = *kept;
    Arrival arrival;
    {
        std::lock_guard lock(mutex_);
        if (auto found = arrivals_.find(recorded.path); found != arrivals_.end())
            arrival = found->second;
    }
    // Called with the lock released, so the callback may block without stalling other requests;
    // the request is not yet kept or counted.
    if (arrival)
        runCallback("holdArrivals", [&] { arrival(recorded); });
    Faults faults;
    Steering steering;
    {
        std::lock_guard lock(mutex_);
        // Kept, counted and its faults read under one lock, so a clearFaults() between them cannot
        // split what the request sees.
        keep(kept);
        if (routed(recorded))
            ++requestCounts_[recorded.path];
        if (auto found = faults_.find(recorded.path); found != faults_.end())
            faults = found->second;
        if (auto found = steerings_.find(recorded.path); found != steerings_.end())
            steering = found->second;
    }
    // A steering takes precedence over every fault of the path.
    if (steering)
        return serveSteered(recorded, steering);
    if (faults.delaySeconds > 0) {
        // Held on the server's clock, holding no thread; the rest applies after.
        WireReply held;
        held.holdSeconds = faults.delaySeconds;
        faults.delaySeconds = 0;
        // The closure holds its own copies of the record and the faults; it runs later outside the
        // outer catch, so it wraps its own callback failures.
        held.then = [this, kept, faults] {
            return answeringCallbackFailures([&] { return serveFaults(*kept, faults); });
        };
        return held;
    }
    return serveFaults(recorded, faults);
}

WireReply DevServer::serveFaults(const RecordedRequest& recorded, const Faults& faults)
{
    WireReply dropped;
    dropped.send = WireReply::Send::Drop;
    // The checks run in order: close, flood, then redirect over fail over garbage over the normal
    // answer.
    if (faults.closeConnection)
        return dropped;
    if (faults.floodBytes > 0) {
        WireReply flood;
        flood.send = WireReply::Send::Flood;
        flood.floodBytes = faults.floodBytes;
        flood.floodDeclared = faults.floodDeclared;
        return flood;
    }
    Reply reply;
    if (!faults.redirectTo.empty()) {
        std::string location = faults.redirectTo;
        if (faults.redirectKeepsQuery && !recorded.query.empty())
            location += (location.find('?') == std::string::npos ? "?" : "&") + recorded.query;
        reply = Reply{faults.redirectStatus, "moved", "text/plain; charset=utf-8", {{"Location", location}}};
    } else if (faults.failStatus != 0) {
        reply = Reply{faults.failStatus, "injected failure", "text/plain; charset=utf-8", {}};
    } else if (faults.garbage) {
        reply.body = kGarbage;
    } else {
        reply = answer(recorded);
        if (faults.rewrite) {
            reply.body = runCallback("rewriteBody", [&] { return faults.rewrite(reply.text()); });
            reply.kept.reset();
        }
    }
    // Checked after the answer was made, so the handler's work is done even though nothing is
    // sent.
    if (faults.loseAnswer)
        return dropped;
    WireReply wire = wireReply(std::move(reply));
    // A cut mid-body wins over a trickle when both are set.
    if (faults.closeMidBody) {
        wire.send = WireReply::Send::Half;
    } else if (faults.trickleSeconds > 0) {
        wire.send = WireReply::Send::Trickle;
        wire.trickleSeconds = faults.trickleSeconds;
    }
    return wire;
}

WireReply DevServer::serveSteered(const RecordedRequest& recorded, const Steering& steering)
{
    // Answered first so the steering sees, and may change, the reply the request would get.
    Reply reply = answer(recorded);
    const Steer how = runCallback("steer", [&] { return steering(recorded, reply); });
    WireReply wire = wireReply(std::move(reply));
    // Held on the server's clock, holding no thread; a server that stops
    // meanwhile drops it.
    wire.holdSeconds = how.delaySeconds;
    // Dropping wins over a half body; the hold applies either way, even when it is 0.
    if (how.drop)
        wire.send = WireReply::Send::Drop;
    else if (how.cutMidBody)
        wire.send = WireReply::Send::Half;
    return wire;
}

std::optional<DevServer::Handler> DevServer::longestPrefixHandler(const std::string& route) const
{
    std::optional<Handler> found;
    std::size_t longest = 0;
    for (const auto& [prefix, handler] : prefixHandlers_) {
        // A plain string prefix with no path-segment boundary: "GET /a" also matches "GET /ab";
        // with "GET /news/" and "GET /news/12", the request "GET /news/123" gets the longer.
        if (route.starts_with(prefix) && prefix.size() >= longest) {
            longest = prefix.size();
            found = handler;
        }
    }
    return found;
}

Reply DevServer::answer(const RecordedRequest& request)
{
    // Catches std::exception from handlers, the gate and the sample data; anything else goes on to
    // the caller.
    try {
        return answerOrThrow(request);
    } catch (const std::exception&) {
        // What a handler could not answer (a reply that would not write, a
        // record of the wrong shape) is a refusal the app shows, not a 500
        // with an empty body.
        return Reply{200,
                     "{\"Code\":" + std::to_string(kFailedCode) + ",\"Message\":\"服务器繁忙，请稍后再试\",\"Data\":null}",
                     "application/json; charset=utf-8",
                     {}};
    }
}

Reply DevServer::answerOrThrow(const RecordedRequest& request)
{
    Handler handler;
    Gate gate;
    std::optional<Reply> sample;
    {
        std::lock_guard lock(mutex_);
        if (auto found = handlers_.find(request.method + " " + request.path); found != handlers_.end()) {
            handler = found->second;
        } else if (auto canned = replies_.find(request.path); canned != replies_.end()) {
            // Returned under the lock, before the gate is read, so the gate never sees a canned
            // reply.
            return canned->second;
        } else if (auto prefixed = longestPrefixHandler(request.method + " " + request.path)) {
            handler = *prefixed;
        } else if (sampleData_) {
            // May still find nothing for the path, which ends in the 404 below.
            sample = sampleData_->find(request.method, request.path, baseUrl());
        }
        gate = gate_;
    }
    if (!handler && !sample)
        return Reply{404, "no reply for " + request.method + " " + request.path, "text/plain; charset=utf-8", {}};
    // The gate and handler run with the lock released, so they can call this server's own methods
    // without deadlocking on the non-recursive mutex.
    if (gate)
        if (auto refusal = gate(request))
            return *refusal;
    return handler ? handler(request) : *sample;
}

} // namespace devserver
