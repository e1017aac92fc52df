#include "devserver/DevServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "devserver/BoundedHttpServer.h"
#include "devserver/SocketCloser.h"

namespace devserver {

namespace {

// Bytes that are neither JSON nor anything else a client could parse, though
// still valid UTF-8, so that they reach the client's JSON reader.
constexpr const char* kGarbage = "<html><body>Bad Gateway</body></html>{\"Code\":0,\"Data\":[{";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes a form or query component: '+' is a blank and %XX a byte; a stray
// '%' is kept as it is.
std::string decodeComponent(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

RecordedRequest::Pairs parsePairs(const std::string& text)
{
    RecordedRequest::Pairs pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            std::size_t equals = piece.find('=');
            if (equals == std::string::npos)
                pairs.emplace_back(decodeComponent(piece), "");
            else
                pairs.emplace_back(decodeComponent(piece.substr(0, equals)), decodeComponent(piece.substr(equals + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

// Fields of a query or a urlencoded body, counted before one is made: at
// most one more than their separators.
bool hasMoreFieldsThan(const std::string& text, std::size_t most)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '&')) >= most;
}

bool hasLongName(const RecordedRequest::Pairs& pairs)
{
    return std::any_of(pairs.begin(), pairs.end(),
                       [](const auto& pair) { return pair.first.size() > DevServer::kMaxNameBytes; });
}

// The request as it came, or nothing when it is larger than the server takes,
// with `refusal` the status that says so (414 for its query, 413 for its
// body): its body is read a piece at a time and given up once it passes the
// limit, whatever its head declared (a chunked body declares nothing).
std::optional<RecordedRequest> record(const httplib::Request& request, const httplib::ContentReader* reader,
                                      int& refusal)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    recorded.peerPort = request.remote_port;
    if (auto mark = request.target.find('?'); mark != std::string::npos)
        recorded.query = request.target.substr(mark + 1);
    refusal = 414;
    if (hasMoreFieldsThan(recorded.query, DevServer::kMaxQueryFields))
        return std::nullopt;
    recorded.queryParams = parsePairs(recorded.query);
    if (hasLongName(recorded.queryParams))
        return std::nullopt;
    for (const auto& [name, value] : request.headers)
        recorded.headers.emplace_back(name, value);

    refusal = 413;

    std::size_t left = DevServer::kMaxBodyBytes;
    auto take = [&left](std::size_t length) {
        if (length > left)
            return false;
        left -= length;
        return true;
    };
    if (!reader) {
        recorded.body = request.body;
    } else if (request.is_multipart_form_data()) {
        // Parts arrive in the order they were sent; a part with a file name is a file.
        std::vector<httplib::MultipartFormData> parts;
        const bool whole = (*reader)(
            [&](const httplib::MultipartFormData& part) {
                if (parts.size() >= DevServer::kMaxFormFields || part.name.size() > DevServer::kMaxNameBytes)
                    return false;
                parts.push_back(part);
                return true;
            },
            [&](const char* data, std::size_t length) {
                if (!take(length))
                    return false;
                parts.back().content.append(data, length);
                return true;
            });
        if (!whole)
            return std::nullopt;
        for (auto& part : parts) {
            if (part.filename.empty())
                recorded.formFields.emplace_back(part.name, std::move(part.content));
            else
                recorded.files.push_back({part.name, part.filename, part.content_type, std::move(part.content)});
        }
    } else {
        const bool whole = (*reader)([&](const char* data, std::size_t length) {
            if (!take(length))
                return false;
            recorded.body.append(data, length);
            return true;
        });
        if (!whole)
            return std::nullopt;
    }
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        if (hasMoreFieldsThan(recorded.body, DevServer::kMaxFormFields))
            return std::nullopt;
        recorded.formFields = parsePairs(recorded.body);
        if (hasLongName(recorded.formFields))
            return std::nullopt;
    }
    return recorded;
}

// What the server answers a request larger than it takes. Its body may be
// left unread, so the connection ends after this reply.
void refuseAsTooLarge(httplib::Response& response, int status)
{
    response.status = status;
    response.set_content(status == 414 ? "request query too large" : "request too large", "text/plain; charset=utf-8");
    BoundedHttpServer::endConnectionAfterReply();
}

} // namespace

DevServer::DevServer() = default;

DevServer::~DevServer()
{
    stop();
}

void DevServer::start(const std::string& address, int port)
{
    if (server_)
        return;
    auto server = std::make_unique<BoundedHttpServer>(kMaxBodyBytes);
    server->set_tcp_nodelay(true);
    // The port is this server's alone. SO_REUSEADDR binds a port again whose
    // last connections are still closing (a runner's next run on its kept
    // port), but not one another server listens on, which httplib's default
    // SO_REUSEPORT would share with it, each taking some of the connections.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    auto plain = [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response, nullptr);
    };
    // Bodies are read through a content reader so that form fields and parts
    // keep their order, urlencoded bodies are not held to the library's 8 KB,
    // and a body is given up once it passes kMaxBodyBytes, never read whole.
    auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& reader) { serve(request, response, &reader); };
    server->Get(".*", plain);
    server->Options(".*", plain);
    server->Post(".*", withBody);
    server->Put(".*", withBody);
    server->Patch(".*", withBody);
    server->Delete(".*", withBody);

    port = server->bindAndListen(address, port);
    if (port <= 0)
        throw std::runtime_error("the stand-in server could not bind " + address);
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    address_ = address;
    port_ = port;
    server_ = std::move(server);
    listener_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            throw std::runtime_error("the stand-in server did not start listening");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void DevServer::stop()
{
    if (!server_)
        return;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    // Idle kept-alive connections would hold the server's threads for seconds.
    SocketCloser::closeAllConnections(port_);
    if (listener_.joinable())
        listener_.join();
    server_.reset();
}

std::string DevServer::baseUrl() const
{
    return "http://" + address_ + ":" + std::to_string(port_);
}

void DevServer::handle(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(mutex_);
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
    replies_[path] = Reply{status, std::move(body), std::move(contentType), {}};
}

void DevServer::loadSampleData(const std::filesystem::path& folder)
{
    auto data = SampleData::load(folder);
    std::lock_guard lock(mutex_);
    sampleData_ = std::move(data);
}

void DevServer::delay(const std::string& path, double seconds)
{
    std::lock_guard lock(mutex_);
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
    std::lock_guard lock(mutex_);
    faults_.clear();
    steerings_.clear();
    arrivals_.clear();
}

std::vector<RecordedRequest> DevServer::requests() const
{
    std::lock_guard lock(mutex_);
    return {requests_.begin(), requests_.end()};
}

std::vector<RecordedRequest> DevServer::requestsTo(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> found;
    for (const auto& request : requests_)
        if (request.path == path)
            found.push_back(request);
    return found;
}

std::size_t DevServer::requestCount(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto found = requestCounts_.find(path);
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
    if (mark > receivedCount_ || receivedCount_ - mark > requests_.size())
        return std::nullopt;
    return std::vector<RecordedRequest>(requests_.end() - static_cast<std::ptrdiff_t>(receivedCount_ - mark),
                                        requests_.end());
}

void DevServer::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
    keptBytes_ = 0;
    requestCounts_.clear();
}

void DevServer::keep(const RecordedRequest& request)
{
    requests_.push_back(request);
    // What the kept copy takes, which its own strings' sizes decide.
    keptBytes_ += requests_.back().bytes();
    ++receivedCount_;
    // The newest is kept whatever its size (it is within kMaxBodyBytes, below
    // the budget); older ones go first.
    while (requests_.size() > 1 && (requests_.size() > kKeptRequests || keptBytes_ > kKeptBytes)) {
        keptBytes_ -= requests_.front().bytes();
        requests_.pop_front();
    }
}

bool DevServer::routed(const RecordedRequest& request) const
{
    const std::string route = request.method + " " + request.path;
    return handlers_.contains(route) || replies_.contains(request.path) || faults_.contains(request.path)
           || steerings_.contains(request.path) || longestPrefixHandler(route)
           || (sampleData_ && sampleData_->has(request.method, request.path));
}

void DevServer::serve(const httplib::Request& request, httplib::Response& response,
                      const httplib::ContentReader* reader)
{
    int refusal = 0;
    std::optional<RecordedRequest> taken = record(request, reader, refusal);
    if (!taken) {
        refuseAsTooLarge(response, refusal);
        return;
    }
    const RecordedRequest& recorded = *taken;
    Arrival arrival;
    {
        std::lock_guard lock(mutex_);
        if (auto found = arrivals_.find(recorded.path); found != arrivals_.end())
            arrival = found->second;
    }
    if (arrival)
        arrival(recorded);
    Faults faults;
    Steering steering;
    {
        std::lock_guard lock(mutex_);
        keep(recorded);
        if (routed(recorded))
            ++requestCounts_[recorded.path];
        if (auto found = faults_.find(recorded.path); found != faults_.end())
            faults = found->second;
        if (auto found = steerings_.find(recorded.path); found != steerings_.end())
            steering = found->second;
    }
    if (steering) {
        serveSteered(recorded, steering, response);
        return;
    }
    if (faults.delaySeconds > 0)
        pause(faults.delaySeconds);

    Reply reply;
    if (faults.closeConnection) {
        SocketCloser::closeConnection(port_, request.remote_port);
        return;
    }
    if (faults.floodBytes > 0) {
        sendFlood(response, faults.floodBytes, faults.floodDeclared);
        return;
    }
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
        if (faults.rewrite)
            reply.body = faults.rewrite(reply.body);
    }
    if (faults.loseAnswer) {
        SocketCloser::closeConnection(port_, request.remote_port);
        return;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        response.set_header(name, value);
    if (faults.closeMidBody)
        sendHalf(response, reply);
    else if (faults.trickleSeconds > 0)
        sendTrickling(response, reply, faults.trickleSeconds);
    else
        response.set_content(reply.body, reply.contentType);
}

void DevServer::serveSteered(const RecordedRequest& recorded, const Steering& steering, httplib::Response& response)
{
    Reply reply = answer(recorded);
    const Steer how = steering(recorded, reply);
    if (how.delaySeconds > 0 && !pause(how.delaySeconds))
        return;
    if (how.drop) {
        SocketCloser::closeConnection(port_, recorded.peerPort);
        return;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        response.set_header(name, value);
    if (how.cutMidBody)
        sendHalf(response, reply);
    else
        response.set_content(reply.body, reply.contentType);
}

void DevServer::sendHalf(httplib::Response& response, const Reply& reply)
{
    // The length announces the whole body; the provider's refusal after the
    // first half makes the server drop the connection there.
    response.set_content_provider(reply.body.size(), reply.contentType,
                                  [body = reply.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset == 0 && body.size() > 1)
                                          sink.write(body.data(), body.size() / 2);
                                      return false;
                                  });
}

void DevServer::sendTrickling(httplib::Response& response, const Reply& reply, double seconds)
{
    // Each byte goes out on its own, a pause before the next, so the reply
    // always makes progress and never ends soon.
    response.set_content_provider(
        reply.body.size(), reply.contentType,
        [this, body = reply.body, seconds](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return sink.write(body.data() + offset, 1) && pause(seconds);
        });
}

void DevServer::sendFlood(httplib::Response& response, std::size_t bytes, bool declareLength)
{
    // The filler is made a piece at a time, so a flood of any size costs the
    // server no memory; a client that hangs up ends it.
    auto piece = std::make_shared<std::string>(64 * 1024, 'x');
    auto provide = [bytes, piece](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= bytes) {
            sink.done();
            return true;
        }
        return sink.write(piece->data(), std::min(piece->size(), bytes - offset));
    };
    response.status = 200;
    if (declareLength)
        response.set_content_provider(bytes, "application/json; charset=utf-8",
                                      [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return provide(offset, sink);
                                      });
    else
        response.set_chunked_content_provider("application/json; charset=utf-8", provide);
}

std::optional<DevServer::Handler> DevServer::longestPrefixHandler(const std::string& route) const
{
    std::optional<Handler> found;
    std::size_t longest = 0;
    for (const auto& [prefix, handler] : prefixHandlers_) {
        if (route.starts_with(prefix) && prefix.size() >= longest) {
            longest = prefix.size();
            found = handler;
        }
    }
    return found;
}

Reply DevServer::answer(const RecordedRequest& request)
{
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
            return canned->second;
        } else if (auto prefixed = longestPrefixHandler(request.method + " " + request.path)) {
            handler = *prefixed;
        } else if (sampleData_) {
            sample = sampleData_->find(request.method, request.path, baseUrl());
        }
        gate = gate_;
    }
    if (!handler && !sample)
        return Reply{404, "no reply for " + request.method + " " + request.path, "text/plain; charset=utf-8", {}};
    if (gate)
        if (auto refusal = gate(request))
            return *refusal;
    return handler ? handler(request) : *sample;
}

bool DevServer::pause(double seconds)
{
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopped_; });
}

} // namespace devserver
