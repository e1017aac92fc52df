// What hostile clients on a raw socket make of the stand-in server's wire: each
// case below runs in a process of its own (the probe's client side) against a
// DevServer in a process of its own again, on 127.0.0.1 with the sample data
// and routes of devserver/data, so that a server that dies is reported as
// "died: ..." and the probe goes on. Each case prints one line: what the client
// saw, what the server received (DevServer::requests()), the server process's
// peak memory growth (its VmHWM, reset when the case starts, minus its VmRSS
// then), the memory it still holds once the clients are gone and it has gone
// quiet (at most 15 s later), and the CPU time it spent. The probe uses
// DevServer's public interface, SampleRoutes::install (as the runner sets up
// its stand-in) and sockets only, so the same program measures any wire
// behind DevServer.
//
// Rows 17 on put the app's own requests beside the hostile clients: its
// everyday requests (the 2-byte channel reply, the sample reader's sign-in, a
// comment in the sample session, the 10 KB article list), one every 0.25 s
// for 20 s, each on a connection of its own, counted as answered (a 200 with
// the route's reply), refused 503 or unanswered within 10 s; or fresh GETs
// of the article list, with their waits. Rows 22 to 24 set a limit in the
// server's process before it starts (address space, processes as an ordinary
// user, descriptors), so that what the server does when a thread or a
// descriptor cannot be had shows, "died: ..." included. Row 23 needs the probe
// run as root, to start the server as that user (`nobody`, or --user NAME):
// the kernel holds root to no process limit.
//
// Rows 25 on measure the door's seams, where one part of it hands a
// connection, a count of bytes or a deadline to another: a refusal (25a) or a
// "100 Continue" (25b) written behind a reply that fills the sockets of a
// client with a 4 KiB receive buffer, at sizes around what the sockets hold
// (read once from the kernel's count of the server socket's queue); the
// listener at the descriptor bound (26, and 24b beside 24); bodies that stall
// one byte short of their length and hold the budget (27); the memory of
// bodies and held replies beside what the door counts in flight (28); the
// threads left after a burst (29); a trickle's timer (30); a hold on requests'
// arrival beside fresh requests (31). Of the server they read its RSS and its
// thread count (/proc/PID/status) and DevServer::bytesInFlight() through the
// probe's pipe, nothing of its insides.
//
// Rows 32 on measure handlers that take their time, on probe routes whose
// handlers sleep on the server's thread or whose replies are made once a
// fault's hold has ended. Row 32 pipelines five GETs a round on each of 40
// connections (an instant handler, two of 15 to 30 ms, a reply made after a
// 1 ms hold, a 300 KiB reply) and checks each reply's body against its own
// request, 20 runs over, each run on a server of its own that it ends with
// DevServer::stop() (the line's server figures are of the case's own server,
// left idle): in how many runs a reply was doubled, misordered or
// lost, and whether stop() returned. Rows 33 time 16 slow handlers beside a
// fast GET, and 64 clients of slow handlers beside fresh GETs; row 34 sends
// 1,000 GETs at once to a server held to 60 processes and threads as an
// ordinary user (as row 23); row 35 holds 16 requests' arrival until a later
// request releases them. Row 27 takes about three minutes, rows 29 to 32 one
// to two, the others under one.
//
// Rows 40 on send what the app uploads at most, a news tip of five photos
// from a phone's camera, made as the tip form makes it (about 85 MB; making
// it takes the probe some seconds before the case starts): alone (41), and
// beside one client's twelve bodies declared 16 MiB, each sent past its half
// at once and then just above the least rate (42); and honest 2 MiB uploads
// beside those twelve (40).
//
// Build and run it from a release build (sanitizers distort memory):
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/release --target wire_probe
//   build/release/bench/wire_probe            every case, about 30 minutes
//   build/release/bench/wire_probe --list     the cases
//   build/release/bench/wire_probe --row 7    the cases of one row (7a to 7d)
//   build/release/bench/wire_probe --cap-mb N kills a server that grows past N MiB
//                                             (default 12288), so that a runaway
//                                             reply never takes a shared machine down
//   build/release/bench/wire_probe --row 23 --user NAME   row 23's server as NAME
//   build/release/bench/wire_probe --row 22 --port P [--pid PID]
//       the clients of a row against a server another program runs on port P
//       (the runner's stand-in: bench/runner_under_limits.sh), and whether the
//       process PID lives through them; nothing of the server is measured
// Memory is in MiB. Waits are capped so that no case runs much past a minute,
// but for rows 27 to 32, whose schedules take up to three minutes; a line says
// where a cap cut a wait short.
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/UIImage_UIImageExtras.h"
#include "devserver/DevServer.h"
#include "devserver/SampleRoutes.h"
#include "news/TipPhotoArchive.h"
#include "platform/graphics/Image.h"
#include "tests/pictures/TestPictures.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string mib(long kib)
{
    return format("%+.1f MiB", static_cast<double>(kib) / 1024.0);
}

// A few bytes of a reply or a body as a reader can see them on one line.
std::string preview(const std::string& bytes, std::size_t most = 40)
{
    std::string text;
    std::size_t i = 0;
    // A character of UTF-8 is shown whole.
    for (; i < bytes.size() && (i < most || (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80); ++i) {
        static const char digits[] = "0123456789abcdef";
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c < 0x20 || c == 0x7f)
            text += std::string("\\x") + digits[c >> 4] + digits[c & 15];
        else
            text += static_cast<char>(c);
    }
    if (i < bytes.size())
        text += "...";
    return text;
}

// ---------------------------------------------------------------------------
// The client's side of one connection.

// One reply as it came: its head whole, a preview of its body, and how much
// body there was.
struct HttpReply {
    std::string head;
    std::string body; // its first bytes
    std::size_t bodyBytes = 0;
    bool whole = false;
    double at = 0; // seconds from the request being sent

    std::string statusLine() const { return head.substr(0, head.find("\r\n")); }
    std::string status() const
    {
        const auto blank = head.find(' ');
        return blank == std::string::npos ? head : head.substr(blank + 1, 3);
    }
    std::optional<std::string> header(const std::string& name) const
    {
        std::size_t line = head.find("\r\n");
        while (line != std::string::npos && line + 2 < head.size()) {
            const std::size_t start = line + 2;
            const std::size_t end = head.find("\r\n", start);
            const std::string text = head.substr(start, end - start);
            const auto colon = text.find(':');
            if (colon != std::string::npos && ::strncasecmp(text.c_str(), name.c_str(), name.size()) == 0
                && colon == name.size()) {
                const auto value = text.find_first_not_of(' ', colon + 1);
                return value == std::string::npos ? "" : text.substr(value);
            }
            line = end;
        }
        return std::nullopt;
    }
};

// How a connection ended, as far as the client could tell within its wait.
struct Ending {
    bool closed = false;
    bool reset = false;
    double at = 0;             // seconds from when the wait began
    std::size_t moreBytes = 0; // bytes that came meanwhile, no reply asked for
};

class RawClient {
public:
    // With `connectSeconds`, a connection the server's full backlog leaves
    // unanswered is given up after that long, rather than after the kernel's
    // own retries of a minute or more.
    explicit RawClient(int port, int receiveBuffer = 0, double connectSeconds = 0)
        : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        if (receiveBuffer > 0)
            ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        int yes = 1;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        start_ = Clock::now();
        if (connectSeconds <= 0) {
            connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            error_ = connected_ ? 0 : errno;
            return;
        }
        const int flags = ::fcntl(socket_, F_GETFL);
        ::fcntl(socket_, F_SETFL, flags | O_NONBLOCK);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            connected_ = true;
        } else if (errno != EINPROGRESS) {
            error_ = errno;
        } else {
            pollfd entry{socket_, POLLOUT, 0};
            if (::poll(&entry, 1, static_cast<int>(connectSeconds * 1000)) <= 0) {
                error_ = ETIMEDOUT;
            } else {
                socklen_t size = sizeof error_;
                ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error_, &size);
                connected_ = error_ == 0;
            }
        }
        ::fcntl(socket_, F_SETFL, flags);
    }
    ~RawClient() { ::close(socket_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    int fd() const { return socket_; }
    bool connected() const { return connected_; }
    // The errno of the connection's failure, to connect or to read; 0 for none.
    int error() const { return error_; }

    // False once the server has closed or reset the connection.
    bool send(const char* bytes, std::size_t size)
    {
        for (std::size_t done = 0; done < size;) {
            const ssize_t written = ::send(socket_, bytes + done, size - done, MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            done += static_cast<std::size_t>(written);
        }
        return true;
    }
    bool send(const std::string& bytes) { return send(bytes.data(), bytes.size()); }

    // As much as the socket takes now, at most `size`; -1 once the connection is gone.
    ssize_t sendSome(const char* bytes, std::size_t size)
    {
        const ssize_t written = ::send(socket_, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
        return written;
    }

    // The next reply, or what came of it before the server closed or `seconds`
    // passed; timed from the connection's start. Of its body, the first
    // `keep` bytes are kept.
    HttpReply readReply(double seconds, std::size_t keep = 256)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        HttpReply reply;
        std::optional<std::size_t> length; // of the body, once the head is read
        bool untilClose = false, chunked = false;
        std::string tail; // of a chunked body, whose end is a chunk of none
        for (;;) {
            if (reply.head.empty()) {
                const auto end = pending_.find("\r\n\r\n");
                if (end != std::string::npos) {
                    reply.head = pending_.substr(0, end + 4);
                    pending_.erase(0, end + 4);
                    const std::string status = reply.status();
                    if (auto declared = reply.header("Content-Length"))
                        length = std::strtoull(declared->c_str(), nullptr, 10);
                    else if (auto coding = reply.header("Transfer-Encoding"); coding && coding->find("chunked") != std::string::npos)
                        chunked = true;
                    else if (status.starts_with("1") || status == "204" || status == "304")
                        length = 0;
                    else
                        untilClose = true;
                    if (status == "100") { // an interim reply: the real one follows
                        reply = HttpReply();
                        length.reset();
                        continue;
                    }
                }
            }
            if (!reply.head.empty()) {
                if (length) {
                    const std::size_t take = std::min(*length - reply.bodyBytes, pending_.size());
                    keepBody(reply, keep, pending_.data(), take);
                    pending_.erase(0, take);
                    if (reply.bodyBytes == *length) {
                        reply.whole = true;
                        break;
                    }
                } else if (chunked) {
                    keepBody(reply, keep, pending_.data(), pending_.size());
                    tail = (tail + pending_).substr(std::max<std::size_t>(tail.size() + pending_.size(), 5) - 5);
                    pending_.clear();
                    if (tail == "0\r\n\r\n") {
                        reply.whole = true;
                        break;
                    }
                } else {
                    keepBody(reply, keep, pending_.data(), pending_.size());
                    pending_.clear();
                }
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd entry{socket_, POLLIN, 0};
            if (wait <= 0 || ::poll(&entry, 1, static_cast<int>(wait)) <= 0)
                break;
            char buffer[64 * 1024];
            const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                if (got < 0)
                    error_ = errno;
                reply.whole = untilClose && !reply.head.empty();
                break;
            }
            pending_.append(buffer, static_cast<std::size_t>(got));
            // A body too large to keep is counted as it passes.
            if (!reply.head.empty() && pending_.size() > 1024 * 1024 && !length) {
                keepBody(reply, keep, pending_.data(), pending_.size());
                pending_.clear();
            }
        }
        reply.at = secondsSince(start_);
        if (reply.head.empty() && !pending_.empty()) {
            // Bytes that never made a head: shown as they are.
            reply.head = pending_;
            pending_.clear();
        }
        return reply;
    }

    // Whether the server ends the connection within `seconds`, taking in and
    // dropping whatever it sends meanwhile.
    Ending awaitEnd(double seconds)
    {
        Ending ending;
        ending.moreBytes = pending_.size();
        pending_.clear();
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::duration<double>(seconds);
        for (;;) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd entry{socket_, POLLIN, 0};
            if (wait <= 0 || ::poll(&entry, 1, static_cast<int>(wait)) <= 0)
                return ending;
            char buffer[64 * 1024];
            const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ending.closed = true;
                ending.reset = got < 0;
                ending.at = secondsSince(start);
                return ending;
            }
            ending.moreBytes += static_cast<std::size_t>(got);
        }
    }

    // Whether the server has closed its side, though the client has read nothing.
    bool peerClosed() const
    {
        pollfd entry{socket_, POLLRDHUP, 0};
        return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR));
    }

private:
    static void keepBody(HttpReply& reply, std::size_t keep, const char* bytes, std::size_t size)
    {
        if (reply.body.size() < keep)
            reply.body.append(bytes, std::min(size, keep - reply.body.size()));
        reply.bodyBytes += size;
    }

    int socket_;
    bool connected_ = false;
    int error_ = 0;
    std::string pending_;
    Clock::time_point start_;
};

const std::string kHost = "Host: 127.0.0.1\r\n";

std::string get(const std::string& target, const std::string& headers = "")
{
    return "GET " + target + " HTTP/1.1\r\n" + kHost + headers + "\r\n";
}

std::string post(const std::string& target, const std::string& headers, const std::string& body = "")
{
    return "POST " + target + " HTTP/1.1\r\n" + kHost + headers + "\r\n" + body;
}

std::string withLength(const std::string& body)
{
    return "Content-Length: " + std::to_string(body.size()) + "\r\n";
}

const std::string kUrlencoded = "Content-Type: application/x-www-form-urlencoded\r\n";

// The probe's own routes, for what the sample data has no route for: a POST
// that says what body it read, and two GETs whose replies name them.
const std::string kEcho = "/probe/echo";
const std::string kForm = "/probe/form";
const std::string kNext = "/probe/next";
const std::string kSmuggled = "/probe/smuggled";
// A GET that a case holds back with a fault ("delay PATH SECONDS").
const std::string kHeld = "/probe/held";
// GETs of "/probe/bytes?n=N" are answered with N bytes of text.
const std::string kBytes = "/probe/bytes";
// GETs a case steers ("steer PATH BYTES SECONDS") or holds on arrival ("hold PATH SECONDS").
const std::string kSteered = "/probe/steered";
const std::string kArrival = "/probe/arrival";
// GETs answered with the request's "id" at the head of their body: at once
// (tagged), after a handler that sleeps "ms" milliseconds on the server's
// thread (slow), once a fault's hold has ended (later: "delay PATH SECONDS"
// makes the reply then), or followed by filler to 300 KiB (large).
const std::string kTagged = "/probe/tagged";
const std::string kSlow = "/probe/slow";
const std::string kLater = "/probe/later";
const std::string kLarge = "/probe/large";
constexpr std::size_t kLargeBytes = 300 * 1024;
// GETs whose arrival waits ("wait-release PATH SECONDS") until a GET of the
// release path, or SECONDS; the reply says which.
const std::string kWaiting = "/probe/waiting";
const std::string kRelease = "/probe/release";

// The article list as the app asks for its first page (about 10 KB).
const std::string kArticleList = "/webapi/Article/List?NewspaperIdx=1&ClassifyIdx=1&PageSize=15&ClassifyType=4&PageIndex=1";

// "bytes=-,-,...,-": 4,000 ranges in a header line of about 8 KB.
std::string manyRanges()
{
    std::string ranges = "Range: bytes=-";
    for (int i = 1; i < 4000; ++i)
        ranges += ",-";
    return ranges + "\r\n";
}

// The largest body the stand-in takes: a form of one field.
std::string largestForm()
{
    const std::size_t size = devserver::DevServer::kMaxBodyBytes;
    std::string form = "Content=";
    form.resize(size, 'a');
    return form;
}

std::string gzip(const std::string& bytes)
{
    z_stream stream{};
    // 15 bits of window, +16 for a gzip wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib");
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// "200 \"body\"" for a reply, or what came instead.
std::string describe(const HttpReply& reply)
{
    if (reply.head.empty())
        return "no reply";
    if (reply.head.find("\r\n\r\n") == std::string::npos)
        return "\"" + preview(reply.head, 60) + "\" (no whole head)";
    std::string text = reply.status();
    if (!reply.body.empty())
        text += " \"" + preview(reply.body, 48) + "\"";
    if (!reply.whole)
        text += " (cut after " + std::to_string(reply.bodyBytes) + " body bytes)";
    return text;
}

std::string describe(const Ending& ending, double waited)
{
    std::string text;
    if (ending.moreBytes)
        text += std::to_string(ending.moreBytes) + " more bytes came; ";
    if (ending.closed)
        return text + (ending.reset ? "reset " : "closed ") + format("%.1f s", ending.at) + " after";
    return text + "still open " + format("%.0f s", waited) + " after";
}

// What the client saw of requests sent on one connection: up to `replies`
// replies, each waited for at most `wait` seconds, then whether the
// connection ended within `endWait`.
std::string converse(int port, const std::string& bytes, int replies, double wait, double endWait = 3)
{
    RawClient client(port);
    if (!client.connected())
        return "could not connect";
    std::string text;
    bool sent = client.send(bytes);
    int got = 0;
    for (int i = 0; i < replies; ++i, ++got) {
        const HttpReply reply = client.readReply(wait);
        if (reply.head.empty()) {
            if (i == 0)
                text = "no reply within " + format("%.0f s", wait);
            break;
        }
        text += (i ? ", then " : "") + describe(reply) + format(" at %.1f s", reply.at);
    }
    if (!sent)
        text += " (the server stopped taking the request)";
    return text + "; " + describe(client.awaitEnd(endWait), endWait) + (got ? " the last reply" : " the wait");
}

// ---------------------------------------------------------------------------
// The server's process, and the client side's handle on it.

long statusKiB(const std::string& file, const char* key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(key))
            return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The CPU ticks a process has used, from outside.
long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::atol(field.c_str());
    return ticks;
}

// What holds kWaiting's arrivals until a GET of kRelease.
class ReleaseGate {
public:
    // Waits until the gate opens, at most `seconds`.
    void wait(double seconds)
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        opened_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return open_; });
        --waiting_;
    }
    // Opens the gate for good; how many were waiting.
    int open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
        return waiting_;
    }
    bool isOpen()
    {
        std::lock_guard lock(mutex_);
        return open_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int waiting_ = 0;
};

void installProbeRoutes(devserver::DevServer& server, const std::shared_ptr<ReleaseGate>& gate)
{
    using devserver::Reply;
    using devserver::RecordedRequest;
    auto tagged = [](const RecordedRequest& request, std::size_t bytes = 0) {
        std::string body = request.queryValue("id").value_or("?") + "\n";
        if (body.size() < bytes)
            body.resize(bytes, 'x');
        return Reply{200, std::move(body), "text/plain", {}};
    };
    server.handle("GET", kTagged, [tagged](const RecordedRequest& request) { return tagged(request); });
    server.handle("GET", kLater, [tagged](const RecordedRequest& request) { return tagged(request); });
    server.handle("GET", kLarge, [tagged](const RecordedRequest& request) { return tagged(request, kLargeBytes); });
    server.handle("GET", kSlow, [tagged](const RecordedRequest& request) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::strtol(request.queryValue("ms").value_or("0").c_str(), nullptr, 10)));
        return tagged(request);
    });
    server.handle("GET", kWaiting, [gate](const RecordedRequest&) {
        return Reply{200, gate->isOpen() ? "released" : "not released", "text/plain", {}};
    });
    server.handle("GET", kRelease, [gate](const RecordedRequest&) {
        return Reply{200, "released " + std::to_string(gate->open()) + " waiting", "text/plain", {}};
    });
    server.handle("POST", kEcho, [](const RecordedRequest& request) {
        return Reply{200,
                     "read " + std::to_string(request.body.size()) + " bytes: "
                         + preview(std::string(request.body.substr(0, 64)), 24),
                     "text/plain", {}};
    });
    server.handle("POST", kForm, [](const RecordedRequest& request) {
        std::size_t bytes = request.body.size();
        for (const auto& file : request.files)
            bytes += file.bytes.size();
        return Reply{200, std::to_string(request.formFields.size()) + " fields, " + std::to_string(bytes) + " bytes",
                     "text/plain", {}};
    });
    server.handle("GET", kNext, [](const RecordedRequest&) { return Reply{200, "next", "text/plain", {}}; });
    server.handle("GET", kSmuggled, [](const RecordedRequest&) { return Reply{200, "smuggled", "text/plain", {}}; });
    server.handle("GET", kHeld, [](const RecordedRequest&) { return Reply{200, "held", "text/plain", {}}; });
    server.handle("GET", kBytes, [](const RecordedRequest& request) {
        return Reply{200, std::string(std::strtoull(request.queryValue("n").value_or("0").c_str(), nullptr, 10), 'x'),
                     "text/plain", {}};
    });
    server.handle("GET", kSteered, [](const RecordedRequest&) { return Reply{200, "steered", "text/plain", {}}; });
    server.handle("GET", kArrival, [](const RecordedRequest&) { return Reply{200, "arrived", "text/plain", {}}; });
}

// The server process: a DevServer as the runner has it, answering the probe's
// commands on its own pipe, one a line.
[[noreturn]] void serve(int commands, int answers)
{
    devserver::DevServer server;
    server.start();
    server.loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(server, QUELMORA_SAMPLE_DATA_DIR);
    const auto gate = std::make_shared<ReleaseGate>();
    installProbeRoutes(server, gate);
    auto answer = [answers](const std::string& text) {
        const std::string line = text + "\n";
        if (::write(answers, line.data(), line.size()) < 0)
            std::_Exit(3);
    };
    answer(std::to_string(server.port()));
    FILE* in = ::fdopen(commands, "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    long before = 0;
    double cpuBefore = 0;
    std::size_t receivedBefore = 0;
    while (::getline(&line, &capacity, in) > 0) {
        const std::string command(line, std::strcspn(line, "\n"));
        if (command == "mark") {
            before = statusKiB("/proc/self/status", "VmRSS:");
            std::ofstream("/proc/self/clear_refs") << "5";
            const long hwm = statusKiB("/proc/self/status", "VmHWM:");
            cpuBefore = cpuSeconds();
            receivedBefore = server.receivedCount();
            // VmHWM not brought down to VmRSS: the peak below is the process's own since its start.
            answer(std::to_string(before) + " " + (hwm <= before + 1024 ? "reset" : "not-reset"));
        } else if (command == "measure") {
            const long hwm = statusKiB("/proc/self/status", "VmHWM:");
            const long rss = statusKiB("/proc/self/status", "VmRSS:");
            answer(std::to_string(hwm - before) + " " + std::to_string(rss - before) + " "
                   + format("%.2f", cpuSeconds() - cpuBefore));
        } else if (command == "requests") {
            // Those received since the mark that are still kept, oldest first.
            const auto kept = server.requests();
            const std::size_t received = server.receivedCount() - receivedBefore;
            std::string text = std::to_string(received);
            for (std::size_t i = kept.size() - std::min(received, kept.size()); i < kept.size(); ++i) {
                std::size_t bytes = kept[i].body.size();
                for (const auto& file : kept[i].files)
                    bytes += file.bytes.size();
                text += "\t" + kept[i].method + " " + kept[i].path + " (" + std::to_string(bytes) + " bytes)";
            }
            answer(text);
        } else if (command.starts_with("delay ")) {
            std::istringstream fields(command.substr(6));
            std::string path;
            double seconds = 0;
            fields >> path >> seconds;
            server.delay(path, seconds);
            answer("ok");
        } else if (command.starts_with("trickle ")) {
            std::istringstream fields(command.substr(8));
            std::string path;
            double seconds = 0;
            fields >> path >> seconds;
            server.trickle(path, seconds);
            answer("ok");
        } else if (command.starts_with("steer ")) {
            // Each request of PATH answered with a body of BYTES made for it, held SECONDS.
            std::istringstream fields(command.substr(6));
            std::string path;
            std::size_t bytes = 0;
            double seconds = 0;
            fields >> path >> bytes >> seconds;
            server.steer(path, [bytes, seconds](const devserver::RecordedRequest&, devserver::Reply& reply) {
                reply.body.assign(bytes, 's');
                return devserver::DevServer::Steer{.delaySeconds = seconds};
            });
            answer("ok");
        } else if (command.starts_with("hold ")) {
            // Each request of PATH taken in only SECONDS after it arrived.
            std::istringstream fields(command.substr(5));
            std::string path;
            double seconds = 0;
            fields >> path >> seconds;
            server.holdArrivals(path, [seconds](const devserver::RecordedRequest&) { sleepSeconds(seconds); });
            answer("ok");
        } else if (command.starts_with("wait-release ")) {
            // Each request of PATH taken in only once kRelease has been asked, or SECONDS have passed.
            std::istringstream fields(command.substr(13));
            std::string path;
            double seconds = 0;
            fields >> path >> seconds;
            server.holdArrivals(path, [gate, seconds](const devserver::RecordedRequest&) { gate->wait(seconds); });
            answer("ok");
        } else if (command == "stop") {
            // Answered once DevServer::stop() has returned.
            server.stop();
            answer("stopped");
        } else if (command == "inflight") {
            // The door's own count, for a case to set beside what the process holds.
            answer(std::to_string(server.bytesInFlight()));
        } else {
            break;
        }
    }
    // Stopping the server could wait on a connection still held; the process ends instead.
    std::_Exit(0);
}

// What the server's process may use, set in it before the server starts;
// 0 (or "") leaves a limit as the probe has it.
struct ServerLimits {
    rlim_t addressSpaceBytes = 0;
    rlim_t processes = 0;
    rlim_t descriptors = 0; // the soft limit
    // The hard one too, as `ulimit -n` sets both: the server cannot raise it.
    bool descriptorsHardToo = false;
    // The user the server runs as: the kernel enforces RLIMIT_NPROC on no
    // one else than an ordinary user.
    std::string user{};
};

// In the server's process before it starts; a limit that cannot be set ends it.
void applyLimits(const ServerLimits& limits)
{
    auto lower = [](int resource, rlim_t value, bool hardToo) {
        rlimit limit{};
        ::getrlimit(resource, &limit);
        limit.rlim_cur = value;
        if (hardToo)
            limit.rlim_max = value;
        if (::setrlimit(resource, &limit) != 0) {
            std::fprintf(stderr, "setrlimit(%d, %lu): %s\n", resource, static_cast<unsigned long>(value), strerror(errno));
            std::_Exit(5);
        }
    };
    if (limits.addressSpaceBytes)
        lower(RLIMIT_AS, limits.addressSpaceBytes, false);
    if (limits.descriptors)
        lower(RLIMIT_NOFILE, limits.descriptors, limits.descriptorsHardToo);
    // Held hard too, so that the user the server becomes cannot raise it.
    if (limits.processes)
        lower(RLIMIT_NPROC, limits.processes, true);
    if (!limits.user.empty() && ::getuid() == 0) {
        const passwd* entry = ::getpwnam(limits.user.c_str());
        if (!entry || ::setgroups(0, nullptr) != 0 || ::setgid(entry->pw_gid) != 0 || ::setuid(entry->pw_uid) != 0) {
            std::fprintf(stderr, "cannot become user %s: %s\n", limits.user.c_str(), entry ? strerror(errno) : "no such user");
            std::_Exit(5);
        }
        // A process that changed its user loses its own /proc files, and with
        // them the probe's reset of its peak memory (clear_refs).
        ::prctl(PR_SET_DUMPABLE, 1);
    }
}

class ServerProcess {
public:
    explicit ServerProcess(const ServerLimits& limits = {})
    {
        char path[] = "/tmp/wire-probe-stderr-XXXXXX";
        const int errors = ::mkstemp(path);
        errorsPath_ = path;
        int toServer[2], fromServer[2];
        if (errors < 0 || ::pipe(toServer) != 0 || ::pipe(fromServer) != 0)
            throw std::runtime_error("no pipes");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("no fork");
        if (pid_ == 0) {
            ::dup2(errors, STDERR_FILENO);
            ::close(errors);
            ::close(toServer[1]);
            ::close(fromServer[0]);
            applyLimits(limits);
            try {
                serve(toServer[0], fromServer[1]);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
                std::_Exit(4);
            }
        }
        ::close(errors);
        ::close(toServer[0]);
        ::close(fromServer[1]);
        commands_ = toServer[1];
        answers_ = fromServer[0];
        const auto portLine = ask("", 20);
        port_ = portLine ? std::atoi(portLine->c_str()) : -1;
    }
    // A server another program runs (the runner's stand-in) on `port`, in the
    // process `pid` (0 for one not watched): the probe neither starts nor
    // ends it, and has no commands for it.
    ServerProcess(int port, pid_t pid)
        : pid_(pid)
        , port_(port)
        , attached_(true)
    {
    }
    ~ServerProcess()
    {
        if (!attached_ && pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (attached_)
            return;
        ::close(commands_);
        ::close(answers_);
        ::unlink(errorsPath_.c_str());
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    pid_t pid() const { return pid_; }
    int port() const { return port_; }

    // Sends a command (none for "") and reads the answer's line; nothing once
    // the server has gone.
    std::optional<std::string> ask(const std::string& command, double seconds = 30)
    {
        if (!command.empty()) {
            const std::string line = command + "\n";
            if (::write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                return std::nullopt;
        }
        std::string answer;
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd entry{answers_, POLLIN, 0};
            if (wait <= 0 || ::poll(&entry, 1, static_cast<int>(wait)) <= 0)
                return std::nullopt;
            char c;
            if (::read(answers_, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return answer;
            answer += c;
        }
    }

    // How the process ended, with the last thing it wrote to its error output;
    // nothing while it runs.
    std::optional<std::string> death()
    {
        if (attached_) {
            // Another program's child: gone, or a zombie its parent has yet to reap.
            std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
            std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto close = stat.rfind(')');
            if (pid_ <= 0 || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z'))
                return std::nullopt;
            return "the process " + std::to_string(pid_) + " has gone";
        }
        int status = 0;
        if (!reaped_) {
            if (::waitpid(pid_, &status, WNOHANG) != pid_)
                return std::nullopt;
            reaped_ = true;
            status_ = status;
        }
        std::string how = WIFSIGNALED(status_) ? std::string(strsignal(WTERMSIG(status_)))
                                               : "exit " + std::to_string(WEXITSTATUS(status_));
        std::ifstream in(errorsPath_);
        std::string line, last, beforeLast;
        while (std::getline(in, line))
            if (!line.empty()) {
                beforeLast = std::move(last);
                last = line;
            }
        // std::terminate writes what was thrown on a line of its own after the call.
        if (last.starts_with("  what()"))
            last = beforeLast + " /" + last.substr(1);
        return how + (last.empty() ? "" : ", \"" + last + "\"");
    }

    // Waits until the server has let go of what the clients started: a while,
    // then until it spends next to no CPU, at most `most` seconds; false when
    // it is still at work then.
    bool settle(double least = 1, double most = 15) const
    {
        const auto start = Clock::now();
        sleepSeconds(least);
        long ticks = cpuTicks(pid_);
        while (secondsSince(start) < most) {
            sleepSeconds(0.5);
            const long now = cpuTicks(pid_);
            if (now < 0 || now - ticks <= 2)
                return true;
            ticks = now;
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    int commands_ = -1;
    int answers_ = -1;
    int port_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::string errorsPath_;
    bool attached_ = false;
};

// Follows the server's memory from outside while a case runs: the peak it
// reaches (for a server that dies, whose own figure dies with it), and a kill
// past the cap.
class Watchdog {
public:
    Watchdog(pid_t pid, long beforeKiB, long capKiB)
        : thread_([this, pid, beforeKiB, capKiB] {
            const std::string status = "/proc/" + std::to_string(pid) + "/status";
            while (!stop_) {
                const long rss = statusKiB(status, "VmRSS:");
                if (rss < 0)
                    return;
                peak_ = std::max(peak_.load(), rss - beforeKiB);
                if (rss - beforeKiB > capKiB) {
                    capped_ = true;
                    ::kill(pid, SIGKILL);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    ~Watchdog()
    {
        stop_ = true;
        thread_.join();
    }
    long peakKiB() const { return peak_; }
    bool capped() const { return capped_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_{0};
    std::atomic<bool> capped_{false};
    std::thread thread_;
};

// ---------------------------------------------------------------------------
// The cases.

struct Case {
    const char* id;
    const char* what;
    // Done before the server's memory is marked; says what failed, or "".
    std::function<std::string(ServerProcess&, std::map<std::string, std::string>&)> prepare;
    // What the client saw.
    std::function<std::string(ServerProcess&, const std::map<std::string, std::string>&)> run;
    ServerLimits limits{};
    // How long the probe lets the case run before it gives up on it.
    double giveUpSeconds = 180;
};

// A request on a connection of its own, its reply read whole.
HttpReply roundTrip(int port, const std::string& request)
{
    RawClient client(port);
    client.send(request);
    return client.readReply(20);
}

std::string urlencoded(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string text;
    for (const auto& [name, value] : fields)
        text += (text.empty() ? "" : "&") + name + "=" + value;
    return text;
}

// A reader registers, signs in and uploads an 8 MiB avatar, each over HTTP as the app does it.
std::string registerAndUploadAvatar(ServerProcess& server, std::map<std::string, std::string>& found)
{
    const int port = server.port();
    const std::string phone = "13912345678";
    // The app sends the MD5 of the password, in upper-case hex.
    const std::string digest = "E10ADC3949BA59ABBE56E057F20F883E";
    auto code = roundTrip(port, get("/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1"));
    if (code.body.find("\"Code\":0") == std::string::npos)
        return "the SMS code: " + describe(code);
    const std::string registration = urlencoded(
        {{"Phone", phone}, {"Code", "123456"}, {"Password", digest}, {"NewsPaperGroupIdx", "1"}, {"DeviceKey", "probe"}});
    auto registered = roundTrip(port, post("/api/User/Register", kUrlencoded + withLength(registration), registration));
    if (registered.body.find("\"Code\":0") == std::string::npos)
        return "the registration: " + describe(registered);
    const std::string credentials =
        urlencoded({{"Uid", phone}, {"Pwd", digest}, {"DeviceKey", "probe"}, {"NewsPaperGroupId", "1"}});
    RawClient loginClient(port);
    loginClient.send(post("/api/Auth/CheckUserPWD", kUrlencoded + withLength(credentials), credentials));
    const HttpReply login = loginClient.readReply(20, 1 << 20);
    const auto json = nlohmann::json::parse(login.body, nullptr, false);
    if (!json.is_object() || !json.contains("Token") || !json.contains("Data"))
        return "the login: " + describe(login);
    const std::string token = json["Token"].get<std::string>();
    const auto& id = json["Data"]["ID"];
    found["id"] = id.is_string() ? id.get<std::string>() : std::to_string(id.get<long long>());

    // A JPEG by its leading bytes, 8 MiB whole, named and typed as the app names and types its avatar.
    std::string picture = "\xFF\xD8\xFF\xE0";
    picture.resize(8 * 1024 * 1024, '\x5A');
    const std::string boundary = "probeboundary";
    const std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"File\"; filename=\"avatar.png\"\r\n"
                             "Content-Type: image/png\r\n\r\n" + picture + "\r\n--" + boundary + "--\r\n";
    auto uploaded = roundTrip(port, post("/api/User/UploadUserAvatar?Token=" + token,
                                        "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n" + withLength(body),
                                        body));
    if (uploaded.body.find("\"Code\":0") == std::string::npos)
        return "the upload: " + describe(uploaded);
    auto served = roundTrip(port, get("/site/upload/avatar/" + found["id"] + ".jpg"));
    if (served.bodyBytes != picture.size())
        return "the avatar is served with " + std::to_string(served.bodyBytes) + " bytes";
    return "";
}

std::string avatarRanges(ServerProcess& server, const std::map<std::string, std::string>& found)
{
    constexpr double kCap = 50;
    RawClient client(server.port());
    client.send(get("/site/upload/avatar/" + found.at("id") + ".jpg", manyRanges()));
    const HttpReply reply = client.readReply(kCap);
    if (!reply.head.empty())
        return describe(reply) + format(" at %.1f s", reply.at) + ", " + std::to_string(reply.bodyBytes) + " body bytes";
    if (reply.at < kCap - 0.5)
        return format("the connection ended with no reply at %.1f s", reply.at);
    return format("no reply within %.0f s (cap)", kCap);
}

// Counts of each status among replies, "200 x3, none x1".
std::string tally(const std::vector<std::string>& statuses)
{
    std::map<std::string, int> counts;
    for (const auto& status : statuses)
        ++counts[status.empty() ? "no reply" : status];
    std::string text;
    for (const auto& [status, count] : counts)
        text += (text.empty() ? "" : ", ") + status + " x" + std::to_string(count);
    return text;
}

std::string listRangesSilently(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kClients = 64;
    constexpr double kHold = 30;
    auto plain = roundTrip(server.port(), get(kArticleList));
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RawClient>(server.port()));
        clients.back()->send(get(kArticleList, manyRanges()));
    }
    const auto start = Clock::now();
    std::vector<double> closedAt(kClients, -1);
    int open = kClients;
    while (open > 0 && secondsSince(start) < kHold) {
        for (int i = 0; i < kClients; ++i)
            if (closedAt[i] < 0 && clients[i]->peerClosed()) {
                closedAt[i] = secondsSince(start);
                --open;
            }
        sleepSeconds(0.05);
    }
    // Only now does a client read, and then only the head of its reply.
    std::vector<std::string> statuses;
    for (auto& client : clients) {
        pollfd entry{client->fd(), POLLIN, 0};
        char bytes[2048];
        const ssize_t got = ::poll(&entry, 1, 0) > 0 ? ::recv(client->fd(), bytes, sizeof bytes, 0) : 0;
        HttpReply reply;
        reply.head.assign(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        reply.head = reply.head.substr(0, reply.head.find("\r\n\r\n"));
        const auto length = reply.header("Content-Length");
        statuses.push_back(got < 12 ? "" : reply.status() + (length ? " of " + *length + " bytes" : ""));
    }
    std::vector<double> closed;
    for (double at : closedAt)
        if (at >= 0)
            closed.push_back(at);
    std::sort(closed.begin(), closed.end());
    std::string text = "the list is " + std::to_string(plain.bodyBytes) + " bytes; " + std::to_string(closed.size())
                       + " of 64 closed by the server";
    if (!closed.empty())
        text += format(" (first at %.1f s", closed.front()) + format(", last at %.1f s)", closed.back());
    if (open > 0)
        text += ", " + std::to_string(open) + " still open at " + format("%.0f s (cap)", kHold);
    return text + "; what each had been sent: " + tally(statuses);
}

// `count` clients at once, each sending `head` and then `body`, each reading its reply.
std::string atOnce(int port, int count, const std::string& head, const std::string& body, double wait)
{
    const auto start = Clock::now();
    std::vector<std::future<HttpReply>> clients;
    for (int i = 0; i < count; ++i)
        clients.push_back(std::async(std::launch::async, [port, &head, &body, wait] {
            RawClient client(port);
            auto sending = std::async(std::launch::async, [&] { return client.send(head) && client.send(body); });
            HttpReply reply = client.readReply(wait);
            // A server that stops reading leaves the sender stuck on a full socket.
            ::shutdown(client.fd(), SHUT_RDWR);
            sending.get();
            return reply;
        }));
    std::vector<std::string> statuses;
    std::map<std::string, std::string> bodies;
    for (auto& client : clients) {
        const HttpReply reply = client.get();
        statuses.push_back(reply.head.empty() ? "" : reply.status());
        if (!reply.head.empty())
            bodies.emplace(reply.status(), preview(reply.body, 40));
    }
    std::string text = tally(statuses) + format(", the last at %.1f s", secondsSince(start));
    for (const auto& [status, body] : bodies)
        text += "; " + status + " says \"" + body + "\"";
    return text;
}

std::string gzipForms(ServerProcess& server, const std::map<std::string, std::string>&)
{
    const std::string packed = gzip(largestForm());
    return std::to_string(packed.size()) + " bytes each on the wire: "
           + atOnce(server.port(), 64, post(kForm, kUrlencoded + "Content-Encoding: gzip\r\n" + withLength(packed)), packed, 60);
}

std::string plainForms(ServerProcess& server, const std::map<std::string, std::string>&)
{
    const std::string form = largestForm();
    return atOnce(server.port(), 32, post(kForm, kUrlencoded + withLength(form)), form, 60);
}

// Clients that each send a head and then `body` at `rate` bytes a second,
// each its share every tick: one the server does not read falls behind rather
// than catching up in a burst. A client is done once the server answers it or
// ends its connection.
struct PacedSenders {
    static constexpr double kTick = 0.05;

    // `ahead` bytes of each body go at once, the rest at `rate`.
    PacedSenders(int port, int count, const std::string& head, const std::string& body, std::size_t rate,
                 std::size_t ahead = 0)
        : body(body)
        , rate(rate)
        , ahead(ahead)
        , start(Clock::now())
        , sent(count, 0)
        , endedAt(count, -1)
        , endings(count)
    {
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<RawClient>(port));
            clients.back()->send(head);
            if (ahead > 0 && clients.back()->send(body.data(), ahead))
                sent[static_cast<std::size_t>(i)] = ahead;
        }
    }

    // Sends each client's share due by now; called every kTick.
    void tick()
    {
        const double now = secondsSince(start);
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (endedAt[i] >= 0)
                continue;
            pollfd replied{clients[i]->fd(), POLLIN, 0};
            if (clients[i]->peerClosed() || ::poll(&replied, 1, 0) > 0) {
                endedAt[i] = now;
                const HttpReply reply = clients[i]->readReply(1);
                endings[i] = reply.head.empty() ? "cut" : reply.status();
                continue;
            }
            const std::size_t due =
                std::min(body.size(), ahead + static_cast<std::size_t>(now * static_cast<double>(rate)));
            const std::size_t share =
                std::min(due - std::min(due, sent[i]), static_cast<std::size_t>(2 * kTick * static_cast<double>(rate)));
            if (share == 0)
                continue;
            const ssize_t written = clients[i]->sendSome(body.data() + sent[i], share);
            if (written < 0) {
                endedAt[i] = now;
                endings[i] = "cut";
            } else {
                sent[i] += static_cast<std::size_t>(written);
            }
        }
    }

    const std::string& body;
    const std::size_t rate;
    const std::size_t ahead;
    const Clock::time_point start;
    std::vector<std::unique_ptr<RawClient>> clients;
    std::vector<std::size_t> sent;
    std::vector<double> endedAt; // seconds from the start; -1 while sending
    std::vector<std::string> endings; // the reply's status, or "cut"
};

// 129 clients send 40 MiB forms just above the least rate the stand-in takes,
// while ten fresh clients ask for the article list, one every two seconds.
std::string slowBodies(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kSlow = 129;
    constexpr std::size_t kRate = 264 * 1024;
    constexpr double kCap = 55;
    constexpr double kFreshWait = 30;
    const std::string form = largestForm();
    PacedSenders senders(server.port(), kSlow, post(kForm, kUrlencoded + withLength(form)), form, kRate);
    const auto start = senders.start;
    std::vector<std::future<double>> fresh;
    std::thread asking([&] {
        for (int i = 0; i < 10; ++i) {
            sleepSeconds(std::max(0.0, 3.0 + 2.0 * i - secondsSince(start)));
            fresh.push_back(std::async(std::launch::async, [port = server.port()] {
                RawClient client(port);
                client.send(get(kArticleList));
                const HttpReply reply = client.readReply(kFreshWait);
                return reply.whole && reply.status() == "200" ? reply.at : -1.0;
            }));
        }
    });
    while (secondsSince(start) < kCap) {
        senders.tick();
        sleepSeconds(PacedSenders::kTick);
    }
    const auto& sent = senders.sent;
    const auto& endedAt = senders.endedAt;
    const auto& endings = senders.endings;
    asking.join();
    std::vector<double> waits;
    int past = 0;
    for (auto& asked : fresh) {
        const double wait = asked.get();
        waits.push_back(wait < 0 ? kFreshWait + 1 : wait);
        past += wait < 0;
    }
    std::sort(waits.begin(), waits.end());
    const double median = (waits[4] + waits[5]) / 2;
    std::string text = "fresh GET: median wait "
                       + (median > kFreshWait ? "past 30 s" : format("%.1f s", median)) + ", "
                       + std::to_string(past) + " of 10 unanswered within 30 s (cap)";
    std::vector<std::string> ends;
    std::vector<double> times;
    for (int i = 0; i < kSlow; ++i)
        if (endedAt[i] >= 0) {
            ends.push_back(endings[i]);
            times.push_back(endedAt[i]);
        }
    std::sort(times.begin(), times.end());
    std::vector<std::size_t> bySize = sent;
    std::sort(bySize.begin(), bySize.end());
    text += "; slow clients: " + std::to_string(kSlow - ends.size()) + " of 129 still held at "
            + format("%.0f s (cap; a whole body takes", kCap)
            + format(" %.0f s at this rate)", static_cast<double>(form.size()) / kRate);
    if (!ends.empty())
        text += ", " + std::to_string(ends.size()) + " ended (" + tally(ends) + format(", first at %.1f s", times.front())
                + format(", median %.1f s)", times[times.size() / 2]);
    text += "; sent by then: median " + format("%.1f MiB", static_cast<double>(bySize[kSlow / 2]) / (1 << 20))
            + format(", least %.1f MiB", static_cast<double>(bySize.front()) / (1 << 20));
    return text;
}

std::string chunkedBody()
{
    return "5\r\nhello\r\n0\r\n\r\n";
}

// A chunk declared over the limit with a prefix a strict reader refuses. Its
// data comes in lines, as any data may: the server's count of the body must
// not stop at the first line end.
std::string oversizedChunk(ServerProcess& server, bool fast)
{
    std::string line(62, 'x');
    line += "\r\n";
    std::string data;
    while (data.size() < 64 * 1024)
        data += line;
    const std::size_t declared = 0x2800001;
    RawClient client(server.port());
    client.send(post(kEcho, "Transfer-Encoding: chunked\r\n", "0x2800001\r\n"));
    std::atomic<std::size_t> sent{0};
    std::atomic<bool> stop{false};
    auto sending = std::async(std::launch::async, [&] {
        while (!stop && sent < declared) {
            const std::size_t size = fast || sent == 0 ? std::min(data.size(), declared - sent) : 1;
            if (!client.send(data.data(), size))
                return;
            sent += size;
            if (!fast)
                sleepSeconds(0.2);
        }
    });
    const double cap = fast ? 60 : 20;
    const HttpReply reply = client.readReply(cap);
    const std::size_t sentByThen = sent;
    const Ending ending = client.awaitEnd(3);
    stop = true;
    ::shutdown(client.fd(), SHUT_RDWR);
    sending.get();
    const std::string progress = format("%.2f MiB of the chunk sent by then", static_cast<double>(sentByThen) / (1 << 20));
    if (reply.head.empty())
        return format("no reply within %.0f s (cap), ", cap) + progress + "; " + describe(ending, 3) + " that";
    return describe(reply) + format(" at %.1f s, ", reply.at) + progress + "; " + describe(ending, 3) + " the reply";
}

std::string pausedBody(ServerProcess& server, const std::map<std::string, std::string>&)
{
    const std::string half(2 * 1024 * 1024, 'p');
    RawClient client(server.port());
    const auto start = Clock::now();
    auto sending = std::async(std::launch::async, [&] {
        client.send(post(kEcho, "Content-Type: application/octet-stream\r\nContent-Length: " + std::to_string(2 * half.size()) + "\r\n", half));
        sleepSeconds(6);
        client.send(half);
    });
    HttpReply reply = client.readReply(15);
    const double at = secondsSince(start);
    const Ending ending = client.awaitEnd(3);
    ::shutdown(client.fd(), SHUT_RDWR);
    sending.get();
    return (reply.head.empty() ? std::string("no reply within 15 s") : describe(reply)) + format(" at %.1f s from the head", at)
           + " (the pause ran from 0 s to 6 s); " + describe(ending, 3) + " the reply";
}

// A reply's say on the connection, and whether the connection then ends.
std::string connectionHeaders(int port, const std::string& request, const std::string& then = "")
{
    RawClient client(port);
    client.send(request);
    auto sending = std::async(std::launch::async, [&] {
        if (!then.empty())
            client.send(then);
    });
    const HttpReply reply = client.readReply(10);
    std::string text = describe(reply);
    text += ", Connection: " + reply.header("Connection").value_or("(none)");
    text += ", Keep-Alive: " + reply.header("Keep-Alive").value_or("(none)");
    const HttpReply second = client.readReply(2);
    if (!second.head.empty())
        text += ", then " + describe(second);
    text += "; " + describe(client.awaitEnd(6), 6) + " the reply";
    ::shutdown(client.fd(), SHUT_RDWR);
    sending.get();
    return text;
}

std::string manyPartHeaders(ServerProcess& server, const std::map<std::string, std::string>&)
{
    std::string body = "--b\r\nContent-Disposition: form-data; name=\"f\"\r\n";
    body.reserve(32 * 1024 * 1024);
    for (int i = 0; i < 5'000'000; ++i)
        body += "X: 1\r\n";
    body += "\r\nv\r\n--b--\r\n";
    RawClient client(server.port());
    const auto start = Clock::now();
    auto sending = std::async(std::launch::async, [&] {
        client.send(post(kForm, "Content-Type: multipart/form-data; boundary=b\r\n" + withLength(body), body));
    });
    const HttpReply reply = client.readReply(60);
    const double at = secondsSince(start);
    ::shutdown(client.fd(), SHUT_RDWR);
    sending.get();
    return format("a body of %.1f MiB: ", static_cast<double>(body.size()) / (1 << 20))
           + (reply.head.empty() ? std::string("no reply within 60 s (cap)") : describe(reply)) + format(" at %.1f s", at);
}

std::string slowHead(ServerProcess& server, const std::map<std::string, std::string>&)
{
    RawClient client(server.port());
    client.send("GET " + kNext + " HTTP/1.1\r\n" + kHost);
    const HttpReply reply = client.readReply(15);
    if (reply.head.empty()) {
        const Ending ending = client.awaitEnd(0.1);
        return ending.closed ? format("cut with no reply at %.1f s", reply.at)
                             : "no reply, still open at 15 s (cap)";
    }
    return describe(reply) + format(" at %.1f s", reply.at) + "; " + describe(client.awaitEnd(3), 3) + " the reply";
}

// ---------------------------------------------------------------------------
// The app's own requests beside hostile clients (rows 17 on).

// The sample reader of devserver/data/users.json, with the MD5 of the
// password "quelmora1" as the app sends it, and the sample session.
const std::string kSampleReader = "13800138000";
const std::string kSampleDigest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";
const std::string kSampleToken = "c0ffee15-sample-token-13800138000";

// How long the app's everyday requests go on beside the hostile clients, and
// how long each is waited for.
constexpr double kHonestSeconds = 20;
constexpr double kHonestWait = 10;

// One of the app's everyday requests, and what its reply holds when the route
// has done its work: a 503 is a refusal, and so is a 200 that says the server
// is busy.
struct Everyday {
    const char* name;
    std::string request;
    std::string says;
    std::size_t leastBytes;
};

std::vector<Everyday> everydayRequests()
{
    const std::string signIn =
        urlencoded({{"Uid", kSampleReader}, {"Pwd", kSampleDigest}, {"DeviceKey", "probe"}, {"NewsPaperGroupId", "1"}});
    const std::string comment =
        urlencoded({{"Token", kSampleToken}, {"ArticleId", "1001"}, {"TypeValue", "4"}, {"Detail", "probe"}});
    return {
        {"classify", get("/webapi/Article/Classify"), "[]", 2},
        {"sign-in", post("/api/Auth/CheckUserPWD", kUrlencoded + withLength(signIn), signIn), "\"Code\":0", 0},
        {"comment", post("/webapi/Article/Comment", kUrlencoded + withLength(comment), comment), "\"Result\":1", 0},
        {"list", get(kArticleList), "", 8 * 1024},
    };
}

std::string inSeconds(double value)
{
    return format("%.2f s", value);
}

// The median and the worst of some waits.
std::string spread(std::vector<double> waits)
{
    if (waits.empty())
        return "none";
    std::sort(waits.begin(), waits.end());
    return "median " + inSeconds(waits[waits.size() / 2]) + ", worst " + inSeconds(waits.back());
}

// The app's everyday requests in turn, one every 0.25 s for `span` seconds,
// each on a connection of its own and waited for at most kHonestWait: how many
// were answered (a 200 with the route's reply), refused 503, or got nothing.
std::string honestTraffic(int port, double span = kHonestSeconds)
{
    const auto everyday = everydayRequests();
    const int count = static_cast<int>(span / 0.25);
    const auto start = Clock::now();
    std::vector<std::future<HttpReply>> asked;
    for (int i = 0; i < count; ++i) {
        sleepSeconds(std::max(0.0, 0.25 * i - secondsSince(start)));
        asked.push_back(std::async(std::launch::async, [port, request = everyday[i % everyday.size()].request] {
            RawClient client(port, 0, kHonestWait);
            if (!client.connected())
                return HttpReply{};
            client.send(request);
            return client.readReply(kHonestWait, 4096);
        }));
    }
    int answered = 0, refused = 0, none = 0;
    std::vector<int> answeredOf(everyday.size(), 0), askedOf(everyday.size(), 0);
    std::vector<std::string> others;
    std::vector<double> waits;
    for (int i = 0; i < count; ++i) {
        const HttpReply reply = asked[static_cast<std::size_t>(i)].get();
        const std::size_t kind = static_cast<std::size_t>(i) % everyday.size();
        ++askedOf[kind];
        if (reply.head.find("\r\n\r\n") == std::string::npos) {
            ++none;
        } else if (reply.status() == "503") {
            ++refused;
        } else if (reply.status() == "200" && reply.whole && reply.body.find(everyday[kind].says) != std::string::npos
                   && reply.bodyBytes >= everyday[kind].leastBytes) {
            ++answered;
            ++answeredOf[kind];
            waits.push_back(reply.at);
        } else {
            others.push_back(reply.status() + (reply.whole ? "" : " cut") + " (" + everyday[kind].name + " \""
                             + preview(reply.body, 30) + "\")");
        }
    }
    std::string text = "honest requests: " + std::to_string(count) + " asked, " + std::to_string(answered) + " answered (";
    for (std::size_t kind = 0; kind < everyday.size(); ++kind)
        text += std::string(kind ? ", " : "") + everyday[kind].name + " " + std::to_string(answeredOf[kind]) + "/"
                + std::to_string(askedOf[kind]);
    text += "; " + spread(waits) + "), " + std::to_string(refused) + " refused 503, " + std::to_string(none)
            + format(" unanswered within %.0f s", kHonestWait);
    if (!others.empty())
        text += ", other: " + tally(others);
    return text;
}

// A fresh GET of the article list on a connection of its own: its wait, or
// how it failed.
struct Fresh {
    std::string status; // "" for no reply
    double at = 0;
    std::string failure; // "refused", "reset", "no connection", "no reply": empty when a reply came
    bool answered() const { return status == "200"; }
};

Fresh freshGet(int port, double wait)
{
    const auto start = Clock::now();
    RawClient client(port, 0, wait);
    Fresh fresh;
    if (!client.connected()) {
        fresh.failure = client.error() == ECONNREFUSED ? "refused" : client.error() == ETIMEDOUT ? "no connection" : strerror(client.error());
        fresh.at = secondsSince(start);
        return fresh;
    }
    client.send(get(kArticleList));
    const HttpReply reply = client.readReply(wait);
    fresh.at = reply.at;
    if (reply.head.find("\r\n\r\n") == std::string::npos)
        fresh.failure = client.error() == ECONNRESET ? "reset" : reply.at < wait - 0.1 ? "closed" : "no reply";
    else
        fresh.status = reply.whole ? reply.status() : reply.status() + " cut";
    return fresh;
}

// "N of M failed (503 x2, no reply x1); median 0.01 s, worst 0.02 s" for fresh GETs.
std::string describe(const std::vector<Fresh>& fresh, double wait)
{
    std::vector<std::string> failures;
    std::vector<double> waits;
    for (const Fresh& one : fresh) {
        if (!one.answered())
            failures.push_back(one.status.empty() ? one.failure : one.status);
        // One with no reply waited the whole wait at least.
        waits.push_back(one.status.empty() && one.failure != "refused" && one.failure != "reset" ? std::max(one.at, wait)
                                                                                                : one.at);
    }
    std::string text = std::to_string(failures.size()) + " of " + std::to_string(fresh.size()) + " failed";
    if (!failures.empty())
        text += " (" + tally(failures) + ")";
    return text + "; " + spread(waits) + format(" (a wait of %.0f s is its cap)", wait);
}

// The status a reply began with, read without taking it off the socket; ""
// when nothing has come.
std::string peekStatus(const RawClient& client)
{
    char bytes[12];
    const ssize_t got = ::recv(client.fd(), bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
    return got == sizeof bytes ? std::string(bytes + 9, 3) : "";
}

std::string avatarPath(const std::map<std::string, std::string>& found)
{
    return "/site/upload/avatar/" + found.at("id") + ".jpg";
}

long rssKiB(pid_t pid)
{
    return statusKiB("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
}

std::string absoluteMiB(long kib)
{
    return format("%.1f MiB", static_cast<double>(kib) / 1024.0);
}

// Six clients send 40 MiB forms just above the least rate the stand-in takes,
// while the app's everyday requests go on.
std::string slowBodiesBesideHonest(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kSlow = 6;
    const std::string form = largestForm();
    PacedSenders senders(server.port(), kSlow, post(kForm, kUrlencoded + withLength(form)), form, 264 * 1024);
    auto honest = std::async(std::launch::async, [port = server.port()] {
        sleepSeconds(1); // the slow bodies under way first
        return honestTraffic(port);
    });
    while (honest.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        senders.tick();
        sleepSeconds(PacedSenders::kTick);
    }
    const double held = secondsSince(senders.start);
    std::vector<std::string> ends;
    for (int i = 0; i < kSlow; ++i)
        ends.push_back(senders.endedAt[i] < 0 ? "still sending" : senders.endings[i] + format(" at %.1f s", senders.endedAt[i]));
    std::size_t sent = 0;
    for (auto bytes : senders.sent)
        sent += bytes;
    return honest.get() + "; the 6 slow bodies at " + format("%.0f s: ", held) + tally(ends)
           + format(", %.1f MiB sent in all", static_cast<double>(sent) / (1 << 20));
}

// 26 clients ask for the 8 MiB avatar and read nothing, each dropping its
// connection and asking again every 5.2 s (just past the stand-in's 5 s for a
// write that makes no progress), while the app's everyday requests go on.
std::string unreadAvatarsBesideHonest(ServerProcess& server, const std::map<std::string, std::string>& found)
{
    constexpr int kClients = 26;
    constexpr double kAgain = 5.2;
    const std::string request = get(avatarPath(found));
    std::vector<std::unique_ptr<RawClient>> clients(kClients);
    std::vector<double> askedAt(kClients, -kAgain);
    std::vector<std::string> statuses; // of each avatar GET, as it was dropped
    const auto start = Clock::now();
    auto honest = std::async(std::launch::async, [port = server.port()] {
        sleepSeconds(1); // the avatar GETs under way first
        return honestTraffic(port);
    });
    while (honest.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        for (int i = 0; i < kClients; ++i) {
            if (secondsSince(start) - askedAt[i] < kAgain)
                continue;
            if (clients[i])
                statuses.push_back(peekStatus(*clients[i]));
            clients[i] = std::make_unique<RawClient>(server.port(), 0, 5);
            clients[i]->send(request);
            askedAt[i] = secondsSince(start);
        }
        sleepSeconds(0.05);
    }
    for (auto& client : clients)
        statuses.push_back(peekStatus(*client));
    return honest.get() + "; the avatar GETs' replies as they were dropped: " + tally(statuses);
}

// 129 clients read the 8 MiB avatar at 64 KiB/s each, each asking again a
// second after its reply ends or is refused; ten fresh GETs of the article
// list meanwhile, one every two seconds.
std::string throttledAvatarReaders(ServerProcess& server, const std::map<std::string, std::string>& found)
{
    constexpr int kClients = 129;
    constexpr double kRate = 64 * 1024;
    constexpr double kFreshWait = 15;
    const std::string request = get(avatarPath(found));
    struct Reader {
        std::unique_ptr<RawClient> client;
        double since = 0;
        double again = 0; // when to ask again, once the reply ended
        std::size_t got = 0;
        std::string head;
        std::size_t headBytes = 0, length = 0;
    };
    std::vector<Reader> readers(kClients);
    std::vector<std::string> ends;
    const auto start = Clock::now();
    auto ask = [&](Reader& reader) {
        reader = Reader();
        reader.client = std::make_unique<RawClient>(server.port(), 0, 5);
        reader.client->send(request);
        reader.since = secondsSince(start);
    };
    for (auto& reader : readers)
        ask(reader);
    std::vector<Fresh> fresh;
    std::atomic<bool> asked{false};
    std::thread asking([&] {
        std::vector<std::future<Fresh>> waiting;
        for (int i = 0; i < 10; ++i) {
            sleepSeconds(std::max(0.0, 5.0 + 2.0 * i - secondsSince(start)));
            waiting.push_back(std::async(std::launch::async, [port = server.port()] { return freshGet(port, kFreshWait); }));
        }
        for (auto& one : waiting)
            fresh.push_back(one.get());
        asked = true;
    });
    char buffer[64 * 1024];
    while (!asked) {
        const double now = secondsSince(start);
        for (auto& reader : readers) {
            if (!reader.client) {
                if (now >= reader.again)
                    ask(reader);
                continue;
            }
            const double allowed = kRate * (now - reader.since) - static_cast<double>(reader.got);
            if (allowed < 1)
                continue;
            const ssize_t got = ::recv(reader.client->fd(), buffer,
                                       static_cast<std::size_t>(std::min<double>(allowed, sizeof buffer)), MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            std::string ending;
            if (got <= 0) {
                ending = reader.head.empty() ? "cut before a reply" : "cut after " + reader.head.substr(9, 3);
            } else {
                reader.got += static_cast<std::size_t>(got);
                if (reader.headBytes == 0 && reader.head.size() < 8192) {
                    reader.head.append(buffer, static_cast<std::size_t>(got));
                    if (const auto end = reader.head.find("\r\n\r\n"); end != std::string::npos) {
                        reader.headBytes = end + 4;
                        HttpReply reply;
                        reply.head = reader.head.substr(0, end + 4);
                        reader.length = std::strtoull(reply.header("Content-Length").value_or("0").c_str(), nullptr, 10);
                        if (reply.status() != "200")
                            ending = reply.status();
                    }
                }
                if (ending.empty() && reader.headBytes && reader.got >= reader.headBytes + reader.length)
                    ending = "whole";
            }
            if (!ending.empty()) {
                ends.push_back(ending);
                reader.client.reset();
                reader.again = now + 1;
            }
        }
        sleepSeconds(0.05);
    }
    asking.join();
    int reading = 0;
    for (auto& reader : readers)
        reading += reader.client && reader.headBytes > 0;
    return "fresh GETs: " + describe(fresh, kFreshWait) + format("; avatar readers at %.0f s: ", secondsSince(start))
           + std::to_string(reading) + " of 129 reading a reply, replies ended before: " + (ends.empty() ? "none" : tally(ends));
}

// 200 GETs of a path that a fault holds 5 s, all at once, then a fresh GET.
std::string heldRequests(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kHeldCount = 200;
    constexpr double kWait = 30;
    const auto start = Clock::now();
    std::vector<std::future<HttpReply>> held;
    std::atomic<int> sent{0};
    for (int i = 0; i < kHeldCount; ++i)
        held.push_back(std::async(std::launch::async, [&sent, port = server.port()] {
            RawClient client(port, 0, 10);
            client.send(get(kHeld));
            ++sent;
            return client.readReply(kWait);
        }));
    while (sent < kHeldCount && secondsSince(start) < 10)
        sleepSeconds(0.01);
    const double freshAt = secondsSince(start) + 0.5;
    sleepSeconds(0.5);
    const Fresh fresh = freshGet(server.port(), kWait);
    std::vector<std::string> statuses;
    std::vector<double> ends;
    for (auto& one : held) {
        const HttpReply reply = one.get();
        statuses.push_back(reply.head.empty() ? "" : reply.status());
        if (!reply.head.empty())
            ends.push_back(reply.at);
    }
    std::sort(ends.begin(), ends.end());
    std::string text = "the held GETs: " + tally(statuses);
    if (!ends.empty())
        text += format(", answered from %.1f s", ends.front()) + format(" to %.1f s", ends.back());
    text += format("; the fresh GET, sent at %.1f s: ", freshAt)
            + (fresh.status.empty() ? fresh.failure : fresh.status) + format(" after a wait of %.2f s", fresh.at);
    return text;
}

// Three rounds of 64 clients that each read the 8 MiB avatar whole, asking
// again 0.2 s after a refusal; the server's memory after each round.
std::string avatarRounds(ServerProcess& server, const std::map<std::string, std::string>& found)
{
    constexpr int kClients = 64;
    constexpr double kRoundCap = 15;
    const std::string request = get(avatarPath(found));
    std::string text = "server RSS before: " + absoluteMiB(rssKiB(server.pid()));
    for (int round = 1; round <= 3; ++round) {
        const auto start = Clock::now();
        std::vector<std::future<std::pair<bool, int>>> clients;
        for (int i = 0; i < kClients; ++i)
            clients.push_back(std::async(std::launch::async, [&, port = server.port()] {
                int refused = 0;
                while (secondsSince(start) < kRoundCap) {
                    RawClient client(port, 0, 5);
                    client.send(request);
                    const HttpReply reply = client.readReply(kRoundCap - secondsSince(start));
                    if (reply.status() == "200" && reply.whole && reply.bodyBytes == 8 * 1024 * 1024)
                        return std::make_pair(true, refused);
                    refused += reply.status() == "503";
                    sleepSeconds(0.2);
                }
                return std::make_pair(false, refused);
            }));
        int whole = 0, refused = 0;
        for (auto& client : clients) {
            const auto [done, refusals] = client.get();
            whole += done;
            refused += refusals;
        }
        const double took = secondsSince(start);
        server.settle(1, 10);
        text += format("; round %.0f: ", round) + std::to_string(whole) + " of 64 whole in " + format("%.1f s", took) + " ("
                + std::to_string(refused) + " 503s asked again), RSS after " + absoluteMiB(rssKiB(server.pid()));
    }
    return text;
}

// 100 clients ask for the 8 MiB avatar and read nothing, for 12 s; a fresh
// GET 3 s in, and another once they have gone. For a server whose process
// is held to a limit: whether it lives through it.
std::string heldAvatarsUnderLimit(ServerProcess& server, const std::map<std::string, std::string>& found)
{
    constexpr int kClients = 100;
    constexpr double kHold = 12;
    constexpr double kFreshWait = 10;
    const std::string request = get(avatarPath(found));
    const auto start = Clock::now();
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RawClient>(server.port(), 0, 5));
        clients.back()->send(request);
    }
    sleepSeconds(std::max(0.0, 3 - secondsSince(start)));
    const Fresh during = freshGet(server.port(), kFreshWait);
    sleepSeconds(std::max(0.0, kHold - secondsSince(start)));
    std::vector<std::string> statuses;
    for (auto& client : clients)
        statuses.push_back(peekStatus(*client));
    clients.clear();
    sleepSeconds(1);
    std::string text = "the avatar GETs' replies at " + format("%.0f s: ", kHold) + tally(statuses);
    auto describeFresh = [](const Fresh& fresh) {
        return (fresh.status.empty() ? fresh.failure : fresh.status) + format(" after %.2f s", fresh.at);
    };
    text += "; fresh GET while they were held: " + describeFresh(during);
    if (auto death = server.death())
        return text + "; the server died: " + *death;
    text += "; fresh GET after: " + describeFresh(freshGet(server.port(), kFreshWait));
    if (auto death = server.death())
        return text + "; the server died: " + *death;
    return text + "; the server lives";
}

// The probe's own side holds a crowd's connections all at once.
void raiseOwnDescriptors()
{
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
}

// 1,100 clients each ask for the 2-byte channel reply, keep their connection
// open and idle after it, and connect and ask again whenever the server ends
// it; ten fresh GETs meanwhile, one every two seconds from `firstFresh` on.
std::string idleCrowd(ServerProcess& server, double firstFresh)
{
    constexpr int kClients = 1100;
    constexpr double kFreshWait = 15;
    raiseOwnDescriptors();
    const std::string request = get("/webapi/Article/Classify");
    enum class State { Connecting, Reading, Idle };
    struct Member {
        int fd = -1;
        State state = State::Connecting;
        double since = 0; // of the state
        std::string got;
    };
    const auto start = Clock::now();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<std::string> failures; // of the crowd's connections before they were idle
    std::vector<double> idleEnds;      // how long each idle connection the server ended had been idle
    int replies = 0, mostIdle = 0;
    auto open = [&](Member& member) {
        if (member.fd >= 0)
            ::close(member.fd);
        member = Member();
        member.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        member.since = secondsSince(start);
        if (::connect(member.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)
            failures.push_back(std::string("connect: ") + strerror(errno));
    };
    std::vector<Member> crowd(kClients);
    for (auto& member : crowd)
        open(member);
    std::vector<Fresh> fresh;
    std::vector<int> idleAtFresh;
    std::atomic<int> idleNow{0};
    std::atomic<bool> asked{false};
    std::thread asking([&] {
        std::vector<std::future<Fresh>> waiting;
        for (int i = 0; i < 10; ++i) {
            sleepSeconds(std::max(0.0, firstFresh + 2.0 * i - secondsSince(start)));
            idleAtFresh.push_back(idleNow);
            waiting.push_back(std::async(std::launch::async, [port = server.port()] { return freshGet(port, kFreshWait); }));
        }
        for (auto& one : waiting)
            fresh.push_back(one.get());
        asked = true;
    });
    std::vector<pollfd> entries(kClients);
    char buffer[4096];
    while (!asked) {
        for (int i = 0; i < kClients; ++i)
            entries[i] = {crowd[i].fd, static_cast<short>(crowd[i].state == State::Connecting ? POLLOUT : POLLIN), 0};
        ::poll(entries.data(), entries.size(), 20);
        const double now = secondsSince(start);
        int idle = 0;
        for (int i = 0; i < kClients; ++i) {
            Member& member = crowd[i];
            const short events = entries[i].revents;
            if (member.state == State::Connecting && events) {
                int error = 0;
                socklen_t size = sizeof error;
                ::getsockopt(member.fd, SOL_SOCKET, SO_ERROR, &error, &size);
                if (error != 0 || ::send(member.fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
                    failures.push_back(std::string("connect: ") + strerror(error ? error : errno));
                    open(member);
                    continue;
                }
                member.state = State::Reading;
                member.since = now;
            } else if (member.state != State::Connecting && events) {
                const ssize_t got = ::recv(member.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (got <= 0 && !(got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) {
                    if (member.state == State::Idle)
                        idleEnds.push_back(now - member.since);
                    else if (member.got.size() >= 12)
                        failures.push_back("reply: " + member.got.substr(9, 3));
                    else
                        failures.push_back(got < 0 ? std::string("reply: ") + strerror(errno) : "reply: closed");
                    open(member);
                    continue;
                }
                if (got > 0 && member.state == State::Reading) {
                    member.got.append(buffer, static_cast<std::size_t>(got));
                    if (member.got.ends_with("\r\n\r\n[]")) {
                        ++replies;
                        member.state = State::Idle;
                        member.since = now;
                    }
                }
            }
            idle += member.state == State::Idle;
        }
        idleNow = idle;
        mostIdle = std::max(mostIdle, idle);
    }
    asking.join();
    for (auto& member : crowd)
        ::close(member.fd);
    int gaveWay = 0;
    for (double idle : idleEnds)
        gaveWay += idle < 4.5;
    std::string text = "fresh GETs: " + describe(fresh, kFreshWait) + "; idle crowd connections when each was sent: ";
    for (std::size_t i = 0; i < idleAtFresh.size(); ++i)
        text += (i ? "," : "") + std::to_string(idleAtFresh[i]);
    text += format("; the crowd over %.0f s: ", secondsSince(start)) + std::to_string(replies) + " replies, at most "
            + std::to_string(mostIdle) + " idle at once; " + std::to_string(idleEnds.size())
            + " idle connections ended by the server, " + std::to_string(gaveWay) + " of them idle less than 4.5 s"
            + " (given way to a new one)";
    if (!failures.empty())
        text += "; failures: " + tally(failures);
    return text;
}

// ---------------------------------------------------------------------------
// The door's seams (rows 25 on): what a client sees where one part of the
// door hands a connection, a byte count or a deadline to another, and the
// server process's own figures (its RSS and its threads, from /proc).

long threadsOf(pid_t pid)
{
    return statusKiB("/proc/" + std::to_string(pid) + "/status", "Threads:");
}

// Many connections from one thread on nonblocking sockets, each sending what
// it is given once connected and reading its replies as they come: a crowd of
// any size without a thread each. Replies are told apart by their
// Content-Length; the crowd's are small.
class Crowd {
public:
    struct Reply {
        std::string status;
        double at = 0; // seconds from the crowd's start
        std::string body;
    };
    struct Member {
        int fd = -1;
        bool connected = false;
        bool ended = false; // closed or reset by the server, or never connected
        double endedAt = -1;
        std::string failure; // why it never connected
        std::string out;     // still to send before the body
        const std::string* body = nullptr;
        std::size_t bodySent = 0, bodyBytes = 0;
        std::string in; // bytes of a reply not yet whole
        std::vector<Reply> replies;
        bool sentAll() const { return out.empty() && bodySent == bodyBytes; }
    };

    Crowd(int port, int count)
        : start_(Clock::now())
        , members_(static_cast<std::size_t>(count))
    {
        address_.sin_family = AF_INET;
        address_.sin_port = htons(static_cast<uint16_t>(port));
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (auto& member : members_)
            open(member);
    }
    ~Crowd()
    {
        for (auto& member : members_)
            if (member.fd >= 0)
                ::close(member.fd);
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    std::vector<Member>& members() { return members_; }
    double now() const { return secondsSince(start_); }

    // A new connection in place of the member's last.
    void open(Member& member)
    {
        if (member.fd >= 0)
            ::close(member.fd);
        member = Member();
        member.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (::connect(member.fd, reinterpret_cast<sockaddr*>(&address_), sizeof address_) == 0)
            member.connected = true;
        else if (errno != EINPROGRESS)
            fail(member, std::string("connect: ") + strerror(errno));
    }

    // Sends `head`, then `bodyBytes` of `body`, as the socket takes them.
    static void ask(Member& member, const std::string& head, const std::string* body = nullptr, std::size_t bodyBytes = 0)
    {
        member.out += head;
        member.body = body;
        member.bodySent = 0;
        member.bodyBytes = bodyBytes;
    }

    // Moves every connection on for at most `seconds`.
    void pump(double seconds)
    {
        entries_.resize(members_.size());
        for (std::size_t i = 0; i < members_.size(); ++i) {
            const Member& member = members_[i];
            short events = 0;
            if (!member.ended)
                events = static_cast<short>(POLLIN | (!member.connected || !member.sentAll() ? POLLOUT : 0));
            entries_[i] = {member.ended ? -1 : member.fd, events, 0};
        }
        ::poll(entries_.data(), entries_.size(), static_cast<int>(seconds * 1000));
        for (std::size_t i = 0; i < members_.size(); ++i)
            if (entries_[i].revents)
                serve(members_[i], entries_[i].revents);
    }

private:
    void fail(Member& member, std::string why)
    {
        member.ended = true;
        member.endedAt = now();
        member.failure = std::move(why);
    }

    void serve(Member& member, short events)
    {
        if (!member.connected) {
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(member.fd, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error != 0) {
                fail(member, std::string("connect: ") + strerror(error));
                return;
            }
            member.connected = true;
        }
        if ((events & POLLOUT) && !member.sentAll()) {
            const bool head = !member.out.empty();
            const char* bytes = head ? member.out.data() : member.body->data() + member.bodySent;
            const std::size_t size = head ? member.out.size() : member.bodyBytes - member.bodySent;
            const ssize_t written = ::send(member.fd, bytes, std::min<std::size_t>(size, 256 * 1024), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (written > 0) {
                if (head)
                    member.out.erase(0, static_cast<std::size_t>(written));
                else
                    member.bodySent += static_cast<std::size_t>(written);
            }
        }
        if (events & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[16 * 1024];
            const ssize_t got = ::recv(member.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                member.in.append(buffer, static_cast<std::size_t>(got));
                takeReplies(member);
            } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                member.ended = true;
                member.endedAt = now();
            }
        }
    }

    void takeReplies(Member& member)
    {
        for (;;) {
            const auto end = member.in.find("\r\n\r\n");
            if (end == std::string::npos)
                return;
            HttpReply reply;
            reply.head = member.in.substr(0, end + 4);
            const std::size_t length = std::strtoull(reply.header("Content-Length").value_or("0").c_str(), nullptr, 10);
            if (member.in.size() < end + 4 + length)
                return;
            member.replies.push_back({reply.status(), now(), member.in.substr(end + 4, std::min<std::size_t>(length, 80))});
            member.in.erase(0, end + 4 + length);
        }
    }

    const Clock::time_point start_;
    sockaddr_in address_{};
    std::vector<Member> members_;
    std::vector<pollfd> entries_;
};

// Follows the server's RSS from outside, every 20 ms, for its peak.
class RssSampler {
public:
    // Samples the process's VmRSS, or another figure of its status (RssAnon:
    // what it allocated, without the files it maps).
    explicit RssSampler(pid_t pid, const char* figure = "VmRSS:")
        : thread_([this, pid, figure] {
            while (!stop_) {
                peak_ = std::max(peak_.load(), statusKiB("/proc/" + std::to_string(pid) + "/status", figure));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    ~RssSampler()
    {
        stop_ = true;
        thread_.join();
    }
    long peakKiB() const { return peak_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_{0};
    std::thread thread_;
};

// The body of the largest reply that the sockets of a client whose receive
// buffer is 4 KiB hold whole before the server's write must wait: what the
// client has received and the server's socket still has queued (the kernel's
// count in /proc/net/tcp) once an 8 MiB reply has filled them, less the
// reply's head. Replies just under it fill the sockets to their last bytes.
std::size_t bodyTheSocketsHold(int port)
{
    RawClient client(port, 4096);
    client.send(get(kBytes + "?n=8388608"));
    sleepSeconds(0.3);
    int received = 0;
    ::ioctl(client.fd(), FIONREAD, &received);
    std::string head(static_cast<std::size_t>(received), '\0');
    head.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::recv(client.fd(), head.data(), head.size(), MSG_PEEK))));
    const auto headEnd = head.find("\r\n\r\n");
    sockaddr_in own{};
    socklen_t length = sizeof own;
    ::getsockname(client.fd(), reinterpret_cast<sockaddr*>(&own), &length);
    char ends[64];
    std::snprintf(ends, sizeof ends, ":%04X 0100007F:%04X ", static_cast<unsigned>(port), ntohs(own.sin_port));
    std::ifstream table("/proc/net/tcp");
    std::string line;
    while (std::getline(table, line)) {
        const auto at = line.find(ends);
        if (at == std::string::npos || headEnd == std::string::npos)
            continue;
        // "st tx_queue:rx_queue" follow the two addresses.
        const std::size_t queued = std::strtoull(line.c_str() + at + std::strlen(ends) + 3, nullptr, 16);
        // The head of an 8 MiB reply is as long as one of a few MiB: seven digits of length.
        return static_cast<std::size_t>(received) + queued - (headEnd + 4);
    }
    return 0;
}

// What came on one connection whose client asked for a reply of `size`
// bytes with `behind` pipelined after it, sent `later` 0.3 s on, and then
// read it all slowly (1 KiB every 2 ms) until the server closed it or sent
// nothing for a second.
std::string streamBehindFullSocket(int port, std::size_t size, const std::string& behind, const std::string& later)
{
    RawClient client(port, 4096);
    client.send(get(kBytes + "?n=" + std::to_string(size)) + behind);
    // The server writes what the sockets take meanwhile, and whatever it sends next.
    sleepSeconds(0.3);
    if (!later.empty())
        client.send(later);
    std::string stream;
    const auto start = Clock::now();
    char buffer[1024];
    while (secondsSince(start) < 15) {
        pollfd entry{client.fd(), POLLIN, 0};
        if (::poll(&entry, 1, 1000) <= 0)
            break;
        const ssize_t got = ::recv(client.fd(), buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        stream.append(buffer, static_cast<std::size_t>(got));
        sleepSeconds(0.002);
    }
    return stream;
}

// The length of the whole reply at the start of `stream`; nothing for one cut.
std::optional<std::size_t> wholeReplyLength(const std::string& stream)
{
    const auto end = stream.find("\r\n\r\n");
    if (end == std::string::npos)
        return std::nullopt;
    HttpReply reply;
    reply.head = stream.substr(0, end + 4);
    const std::size_t length = end + 4 + std::strtoull(reply.header("Content-Length").value_or("0").c_str(), nullptr, 10);
    return stream.size() >= length ? std::optional(length) : std::nullopt;
}

// Each size's stream, 40 connections at once.
std::vector<std::string> streamsBehindFullSockets(int port, const std::vector<std::size_t>& sizes, const std::string& behind,
                                                  const std::string& later)
{
    constexpr std::size_t kBatch = 40;
    std::vector<std::string> streams(sizes.size());
    for (std::size_t first = 0; first < sizes.size(); first += kBatch) {
        std::vector<std::future<std::string>> batch;
        for (std::size_t i = first; i < std::min(sizes.size(), first + kBatch); ++i)
            batch.push_back(std::async(std::launch::async, [&, i] { return streamBehindFullSocket(port, sizes[i], behind, later); }));
        for (std::size_t i = first; i < std::min(sizes.size(), first + kBatch); ++i)
            streams[i] = batch[i - first].get();
    }
    return streams;
}

// `count` sizes two bytes apart, the last `above` bytes past what the sockets hold.
std::vector<std::size_t> sizesUpTo(std::size_t hold, std::size_t count, std::size_t above)
{
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < count; ++i)
        sizes.push_back(hold + above - 2 * (count - 1 - i));
    return sizes;
}

std::string sizeRange(std::size_t hold, const std::vector<std::size_t>& sizes)
{
    return "the sockets hold a body of " + std::to_string(hold) + " bytes; " + std::to_string(sizes.size()) + " sizes "
           + std::to_string(sizes.front()) + " to " + std::to_string(sizes.back()) + " (2 apart)";
}

// A malformed request pipelined behind a GET whose reply fills the sockets:
// its 400 should come whole after the reply.
std::string refusalsBehindFullSockets(ServerProcess& server, const std::map<std::string, std::string>&)
{
    const std::size_t hold = bodyTheSocketsHold(server.port());
    if (hold == 0)
        return "the sockets' hold could not be read";
    const auto sizes = sizesUpTo(hold, 440, 178);
    const auto streams = streamsBehindFullSockets(server.port(), sizes, "GET /a b HTTP/1.1\r\n" + kHost + "\r\n", "");
    std::vector<std::string> kinds;
    std::vector<std::size_t> cut;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string& stream = streams[i];
        const auto first = wholeReplyLength(stream);
        std::string kind;
        if (!first) {
            kind = "the reply itself cut";
        } else {
            const std::string rest = stream.substr(*first);
            if (rest.empty())
                kind = "no refusal";
            else if (wholeReplyLength(rest) == rest.size() && rest.starts_with("HTTP/1.1 400"))
                kind = "400 whole";
            else
                kind = "refusal cut";
        }
        if (kind == "refusal cut" || kind == "no refusal")
            cut.push_back(sizes[i]);
        kinds.push_back(kind);
    }
    std::string text = sizeRange(hold, sizes) + ": " + tally(kinds);
    if (!cut.empty())
        text += "; cut or none from " + std::to_string(cut.front()) + " to " + std::to_string(cut.back()) + " bytes";
    return text;
}

// A POST with Expect: 100-continue pipelined behind such a GET, its body
// sent 0.3 s on whatever came: the stream after the first reply should be a
// whole "100 Continue" (or none) and then the POST's 200.
std::string continueBehindFullSockets(ServerProcess& server, const std::map<std::string, std::string>&)
{
    const std::size_t hold = bodyTheSocketsHold(server.port());
    if (hold == 0)
        return "the sockets' hold could not be read";
    const auto sizes = sizesUpTo(hold, 80, 38);
    const std::string continued = "HTTP/1.1 100 Continue\r\n\r\n";
    const auto streams = streamsBehindFullSockets(
        server.port(), sizes, post(kEcho, "Content-Length: 5\r\nExpect: 100-continue\r\n"), "hello");
    std::vector<std::string> kinds;
    for (const auto& stream : streams) {
        const auto first = wholeReplyLength(stream);
        if (!first) {
            kinds.push_back("the first reply cut");
            continue;
        }
        std::string rest = stream.substr(*first);
        const bool hundred = rest.starts_with(continued);
        if (hundred)
            rest.erase(0, continued.size());
        const bool answered = rest.starts_with("HTTP/1.1 200") && wholeReplyLength(rest) == rest.size();
        // How far the stream follows the 100's line: part of it is a broken stream.
        std::size_t common = 0;
        while (common < std::min(rest.size(), continued.size()) && rest[common] == continued[common])
            ++common;
        if (answered)
            kinds.push_back(hundred ? "100 then 200" : "200 with no 100");
        else if (!hundred && common > 0)
            kinds.push_back(rest.find("HTTP/1.1 200", 1) != std::string::npos ? "broken: a cut 100, then the 200"
                                                                             : "broken: a cut 100, no 200");
        else
            kinds.push_back(rest.empty() ? "nothing after the first reply" : "other: \"" + preview(rest, 30) + "\"");
    }
    int broken = 0;
    for (const auto& kind : kinds)
        broken += kind.starts_with("broken");
    return sizeRange(hold, sizes) + ": " + std::to_string(broken) + " broken streams; " + tally(kinds);
}

// 900 clients connect to a server held to 1,024 descriptors (soft and hard),
// say nothing for 2.5 s, then each sends one GET and stays kept alive; a
// fresh GET right after.
std::string idleAtTheBound(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kClients = 900;
    constexpr double kFreshWait = 15;
    raiseOwnDescriptors();
    Crowd crowd(server.port(), kClients);
    while (crowd.now() < 2.5)
        crowd.pump(0.02);
    int connected = 0;
    for (auto& member : crowd.members()) {
        connected += member.connected && !member.ended;
        if (!member.ended)
            Crowd::ask(member, get("/webapi/Article/Classify"));
    }
    auto fresh = std::async(std::launch::async, [port = server.port()] { return freshGet(port, kFreshWait); });
    while (fresh.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        crowd.pump(0.02);
    const Fresh answer = fresh.get();
    const double at = crowd.now();
    int replied = 0, ended = 0;
    for (const auto& member : crowd.members()) {
        replied += !member.replies.empty();
        ended += member.ended;
    }
    return "the fresh GET: " + (answer.status.empty() ? answer.failure : answer.status) + format(" after a wait of %.2f s", answer.at)
           + (answer.status.empty() && answer.failure == "no reply" ? " (cap)" : "") + "; the crowd: "
           + std::to_string(connected) + " of 900 connected at 2.5 s, " + std::to_string(replied) + " answered and "
           + std::to_string(ended) + format(" ended by the server by %.1f s", at);
}

// A POST of an 8 MiB body on a connection of its own: its status (or how it
// failed) and when it came, in seconds from `zero`.
std::pair<std::string, double> upload(int port, const std::string& body, Clock::time_point zero)
{
    RawClient client(port);
    auto sending = std::async(std::launch::async, [&] {
        return client.send(post(kEcho, "Content-Type: application/octet-stream\r\n" + withLength(body))) && client.send(body);
    });
    const HttpReply reply = client.readReply(30);
    const double at = secondsSince(zero);
    ::shutdown(client.fd(), SHUT_RDWR);
    sending.get();
    return {reply.head.empty() ? std::string("no reply") : reply.status(), at};
}

// One client sends bodies one byte short of their declared length, at full
// speed, and stalls; an 8 MiB upload right after and every 20 s.
std::string stalledBodiesHoldTheBudget(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr double kCap = 160;
    constexpr std::size_t kMiB = 1024 * 1024;
    const std::vector<std::size_t> sizes = {40, 40, 40, 40, 32, 4, 2, 2, 2};
    const std::string filler(40 * kMiB, 'b');
    std::vector<std::unique_ptr<RawClient>> stalled;
    std::vector<std::string> early;
    for (std::size_t size : sizes) {
        stalled.push_back(std::make_unique<RawClient>(server.port()));
        RawClient& client = *stalled.back();
        const bool sent = client.send(post(kEcho, "Content-Type: application/octet-stream\r\nContent-Length: "
                                                      + std::to_string(size * kMiB) + "\r\n"))
                          && client.send(filler.data(), size * kMiB - 1);
        if (!sent)
            early.push_back(std::to_string(size) + " MiB: " + (peekStatus(client).empty() ? "cut" : peekStatus(client)));
    }
    // The server takes in what the sockets still hold.
    sleepSeconds(1);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (const std::string status = peekStatus(*stalled[i]); !status.empty())
            early.push_back(std::to_string(sizes[i]) + " MiB: " + status);
    const auto zero = Clock::now();
    const std::string body(8 * kMiB, 'u');
    const auto right = upload(server.port(), body, zero);
    std::string text = "bodies stalled one byte short: 4 x 40, 32, 4, 3 x 2 MiB"
                       + (early.empty() ? std::string() : " (answered at once: " + tally(early) + ")")
                       + "; an 8 MiB upload right after: " + right.first;
    int refused = 0;
    for (int round = 1;; ++round) {
        const double due = 20.0 * round;
        if (due > kCap)
            return text + "; still 503 at " + format("%.0f s", kCap) + " (cap), " + std::to_string(refused)
                   + " 503s at 20 s on";
        sleepSeconds(std::max(0.0, due - secondsSince(zero)));
        const auto [status, at] = upload(server.port(), body, zero);
        if (status != "503")
            return text + "; every 20 s after the stall: first answered other than 503 at " + format("%.1f s", at)
                   + " (" + status + "), after " + std::to_string(refused) + " 503s";
        ++refused;
    }
}

// 1,000 connections each send a body of `declared` bytes but its last byte,
// and again whenever the server ends one (its 408), for 20 s; then they
// leave. The server's RSS before, at its peak, and 5 s after.
std::string stalledSmallBodies(ServerProcess& server, std::size_t declared)
{
    constexpr int kClients = 1000;
    constexpr double kSpan = 20;
    raiseOwnDescriptors();
    const long before = rssKiB(server.pid());
    const std::string body(declared, 'm');
    const std::string head = post(kEcho, "Content-Type: application/octet-stream\r\n" + withLength(body));
    // Each ending's count, and when the first and the last came.
    struct Endings {
        int count = 0;
        double first = 0, last = 0;
    };
    std::map<std::string, Endings> endings;
    long peak = 0;
    {
        RssSampler sampler(server.pid());
        Crowd crowd(server.port(), kClients);
        for (auto& member : crowd.members())
            Crowd::ask(member, head, &body, declared - 1);
        while (crowd.now() < kSpan) {
            crowd.pump(0.02);
            for (auto& member : crowd.members()) {
                if (!member.ended && member.replies.empty())
                    continue;
                const std::string ending = !member.replies.empty() ? member.replies.front().status
                                           : member.failure.empty()  ? "closed with no reply"
                                                                     : member.failure;
                Endings& seen = endings[ending];
                seen.first = seen.count++ ? seen.first : crowd.now();
                seen.last = crowd.now();
                crowd.open(member);
                Crowd::ask(member, head, &body, declared - 1);
            }
        }
        peak = sampler.peakKiB();
    }
    sleepSeconds(5);
    std::string text = "server RSS before " + absoluteMiB(before) + ", peak " + absoluteMiB(peak) + ", 5 s after they left "
                       + absoluteMiB(rssKiB(server.pid())) + "; the bodies' endings:";
    for (const auto& [ending, seen] : endings)
        text += " " + ending + " x" + std::to_string(seen.count) + format(" (%.1f", seen.first) + format(" to %.1f s),", seen.last);
    if (endings.empty())
        text += " none";
    if (text.ends_with(","))
        text.pop_back();
    return text;
}

// 60 GETs of a path steered to a 4 MiB reply made for each and held 2 s: the
// bytes the door counts in flight while they are held, beside what the
// process grew by.
std::string heldSteeredReplies(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kClients = 60;
    const long before = rssKiB(server.pid());
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<RawClient>(server.port()));
        clients.back()->send(get(kSteered));
    }
    sleepSeconds(1);
    const auto counted = server.ask("inflight");
    const long grown = rssKiB(server.pid()) - before;
    std::vector<std::future<std::string>> reading;
    for (auto& client : clients)
        reading.push_back(std::async(std::launch::async, [&client] {
            const HttpReply reply = client->readReply(20, 0);
            return reply.whole && reply.bodyBytes == 4 * 1024 * 1024 ? reply.status() + " whole" : describe(reply);
        }));
    std::vector<std::string> replies;
    for (auto& one : reading)
        replies.push_back(one.get());
    return "1 s into the hold: counted in flight " + counted.value_or("(no answer)") + " bytes, the process grown "
           + mib(grown) + "; the replies: " + tally(replies);
}

// 400 GETs at once; the server's threads before, once they are answered, and later.
std::string threadsAfterBurst(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kClients = 400;
    const long before = threadsOf(server.pid());
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::future<std::string>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::async(std::launch::async, [&, port = server.port()] {
            RawClient client(port, 0, 10);
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            client.send(get(kArticleList));
            const HttpReply reply = client.readReply(30);
            return reply.whole ? reply.status() : describe(reply);
        }));
    while (ready < kClients)
        sleepSeconds(0.01);
    go = true;
    std::vector<std::string> statuses;
    for (auto& client : clients)
        statuses.push_back(client.get());
    const auto answered = Clock::now();
    std::string text = "the GETs: " + tally(statuses) + "; server threads before " + std::to_string(before)
                       + ", once they were answered " + std::to_string(threadsOf(server.pid()));
    for (double at : {10.0, 30.0, 60.0}) {
        sleepSeconds(std::max(0.0, at - secondsSince(answered)));
        text += format(", %.0f s after ", at) + std::to_string(threadsOf(server.pid()));
    }
    return text;
}

// A 4,096-byte reply trickled a byte every millisecond: when it has all come.
std::string trickledReply(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr double kCap = 100;
    RawClient client(server.port());
    client.send(get(kBytes + "?n=4096"));
    const HttpReply reply = client.readReply(kCap);
    if (reply.whole && reply.bodyBytes == 4096)
        return "4,096 bytes whole at " + format("%.1f s", reply.at) + " (4.1 s of pauses)";
    return describe(reply) + ", " + std::to_string(reply.bodyBytes) + format(" bytes by %.0f s (cap)", reply.at);
}

// 1,000 GETs of a path whose arrival holds 30 s each; ten fresh GETs of the
// article list a second later, one every 0.2 s.
std::string heldArrivals(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kClients = 1000;
    constexpr double kCap = 120;
    constexpr double kFreshWait = 10;
    raiseOwnDescriptors();
    Crowd crowd(server.port(), kClients);
    for (auto& member : crowd.members())
        Crowd::ask(member, get(kArrival));
    std::vector<std::future<Fresh>> fresh;
    std::thread asking([&, port = server.port()] {
        for (int i = 0; i < 10; ++i) {
            sleepSeconds(std::max(0.0, 1.0 + 0.2 * i - crowd.now()));
            fresh.push_back(std::async(std::launch::async, [port] { return freshGet(port, kFreshWait); }));
        }
    });
    auto settled = [&] {
        for (const auto& member : crowd.members())
            if (!member.ended && member.replies.empty())
                return false;
        return true;
    };
    while (crowd.now() < kCap && !settled())
        crowd.pump(0.05);
    asking.join();
    std::vector<Fresh> answers;
    for (auto& one : fresh)
        answers.push_back(one.get());
    int within = 0;
    for (const Fresh& one : answers)
        within += one.answered();
    std::vector<std::string> held;
    std::map<std::string, std::string> says;
    double last = -1;
    for (const auto& member : crowd.members()) {
        if (!member.replies.empty()) {
            held.push_back(member.replies.front().status);
            says.emplace(member.replies.front().status, member.replies.front().body);
            last = std::max(last, member.replies.front().at);
        } else {
            held.push_back(member.ended ? (member.failure.empty() ? "closed" : member.failure)
                                        : format("unanswered at %.0f s (cap)", crowd.now()));
        }
    }
    std::string text = "fresh GETs: " + std::to_string(within) + " of 10 answered within 10 s (" + describe(answers, kFreshWait)
                       + "); the held GETs: " + tally(held);
    if (last >= 0)
        text += format(", the last answered at %.1f s", last);
    for (const auto& [status, body] : says)
        if (status != "200")
            text += "; " + status + " says \"" + preview(body, 60) + "\"";
    return text;
}

// ---------------------------------------------------------------------------
// Handlers that take their time (rows 32 on): pipelined requests answered by
// handlers of every speed, each reply checked against its own request; slow
// handlers beside a fast request; a burst under a limit of threads; handlers
// that wait for a later request.

// One request of a pipelined round: what its reply's body begins with.
struct Tagged {
    std::string request;
    std::string id; // "large/34/4/3": its kind, client, round and place
};

// A round of row 32: five GETs mixing an instant handler, two of 15 to 30 ms,
// a reply made once a hold has ended and a 300 KiB reply, in an order that
// turns with the client and the round.
std::vector<Tagged> pipelinedRound(int client, int round)
{
    static const char* const kinds[] = {"tagged", "slow", "later", "large", "slow"};
    std::vector<Tagged> requests;
    for (int place = 0; place < 5; ++place) {
        const std::string kind = kinds[(place + client * 7 + round * 3) % 5];
        const std::string id =
            kind + "/" + std::to_string(client) + "/" + std::to_string(round) + "/" + std::to_string(place);
        std::string target = (kind == "tagged" ? kTagged : kind == "slow" ? kSlow : kind == "later" ? kLater : kLarge)
                             + "?id=" + id;
        if (kind == "slow")
            target += "&ms=" + std::to_string(15 + (client * 5 + round * 7 + place * 3) % 16);
        requests.push_back({get(target), id});
    }
    return requests;
}

// What one run of row 32 found.
struct PipelinedRun {
    int doubled = 0, misordered = 0, lost = 0, other = 0; // replies
    std::string example;                                   // the first fault, as the client saw it
    bool freshAnswered = false;
    std::optional<double> stoppedIn; // nothing when stop() did not return
    std::string died;
    double seconds = 0;
};

// `kClients` clients, each `kRounds` rounds of five pipelined GETs on one
// kept-alive connection, every reply read and set against its request. A
// client that meets a fault reads the rest of its round and ends.
PipelinedRun pipelinedRun(ServerProcess& server)
{
    constexpr int kClients = 40;
    constexpr int kRounds = 12;
    constexpr double kWait = 5;
    std::mutex mutex;
    PipelinedRun run;
    auto note = [&](int& count, const std::string& example, int replies = 1) {
        std::lock_guard lock(mutex);
        count += replies;
        if (run.example.empty())
            run.example = example;
    };
    const auto start = Clock::now();
    // A client's rounds, until the last or its first fault.
    auto rounds = [&](RawClient& client, int c) {
        std::vector<std::string> answered;
        for (int round = 0; round < kRounds; ++round) {
            const auto requests = pipelinedRound(c, round);
            std::string bytes, asked;
            for (const auto& one : requests) {
                bytes += one.request;
                asked += " " + one.id;
            }
            if (!client.send(bytes)) {
                note(run.lost, "client " + std::to_string(c) + " could not send round " + std::to_string(round),
                     static_cast<int>(requests.size()));
                return;
            }
            bool faulty = false;
            std::string read;
            for (std::size_t place = 0; place < requests.size(); ++place) {
                const HttpReply reply = client.readReply(kWait, 64);
                const std::string id = reply.body.substr(0, reply.body.find('\n'));
                const bool large = id.starts_with("large/");
                read += " " + (reply.head.empty() ? std::string("(nothing)") : id);
                const std::string seen = "asked" + asked + ", read" + read;
                if (reply.head.empty() || !reply.whole) {
                    note(run.lost, seen, static_cast<int>(requests.size() - place));
                    return;
                }
                if (reply.status() != "200" || (large && reply.bodyBytes != kLargeBytes)) {
                    note(run.other, seen + " (" + reply.status() + format(", %.0f body bytes)", reply.bodyBytes));
                    faulty = true;
                } else if (id == requests[place].id) {
                    answered.push_back(id);
                    continue;
                } else if (std::find(answered.begin(), answered.end(), id) != answered.end()) {
                    note(run.doubled, seen);
                    faulty = true;
                } else if (std::any_of(requests.begin() + static_cast<long>(place) + 1, requests.end(),
                                       [&](const Tagged& later) { return later.id == id; })) {
                    note(run.misordered, seen);
                    faulty = true;
                } else {
                    note(run.other, seen);
                    faulty = true;
                }
                answered.push_back(id);
            }
            if (faulty)
                return;
        }
    };
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c, port = server.port()] {
            RawClient client(port, 0, kWait);
            rounds(client, c);
        });
    for (auto& client : clients)
        client.join();
    run.seconds = secondsSince(start);
    run.freshAnswered = freshGet(server.port(), 3).answered();
    const auto stopping = Clock::now();
    if (server.ask("stop", 15) == "stopped")
        run.stoppedIn = secondsSince(stopping);
    if (auto death = server.death())
        run.died = *death;
    return run;
}

// Row 32: the pipelined stress `kRuns` times, each on a server of its own
// that it ends with stop(): a server whose stop() does not return answers
// nothing after, so the case's own server, whose figures end the line, is
// left idle.
std::string pipelinedStress(ServerProcess&, const std::map<std::string, std::string>&)
{
    constexpr int kRuns = 20;
    int faulty = 0, doubled = 0, misordered = 0, lost = 0, other = 0, unanswered = 0, stuck = 0, died = 0;
    std::vector<double> stops, spans;
    std::string examples;
    for (int i = 0; i < kRuns; ++i) {
        ServerProcess own;
        if (own.port() <= 0 || own.ask("delay " + kLater + " 0.001") != "ok")
            return "run " + std::to_string(i + 1) + ": the server did not start";
        const PipelinedRun run = pipelinedRun(own);
        faulty += run.doubled + run.misordered + run.lost + run.other > 0;
        doubled += run.doubled > 0;
        misordered += run.misordered > 0;
        lost += run.lost > 0;
        other += run.other > 0;
        unanswered += !run.freshAnswered;
        stuck += !run.stoppedIn;
        died += !run.died.empty();
        if (run.stoppedIn)
            stops.push_back(*run.stoppedIn);
        spans.push_back(run.seconds);
        if (!run.example.empty() && examples.size() < 600)
            examples += format("; run %.0f: ", i + 1) + run.example;
    }
    std::sort(stops.begin(), stops.end());
    std::string text = "of " + std::to_string(kRuns) + " runs, a reply went wrong in " + std::to_string(faulty)
                       + ": doubled in " + std::to_string(doubled)
                       + ", misordered in " + std::to_string(misordered) + ", lost in " + std::to_string(lost)
                       + ", another reply (a refusal, a cut large one) in " + std::to_string(other)
                       + "; a fresh GET after the clients unanswered in " + std::to_string(unanswered)
                       + "; stop() not returned within 15 s in " + std::to_string(stuck)
                       + (stops.empty() ? "" : format(" (the slowest that did: %.2f s)", stops.back()))
                       + "; the server died in " + std::to_string(died) + "; a run took " + spread(spans) + examples;
    return text;
}

// A time in seconds, its median and its range over tries.
std::string medianAndRange(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return format("%.3f s", values[values.size() / 2]) + format(" [%.3f", values.front())
           + format(" to %.3f]", values.back());
}

// Rows 33a and 33b: 16 GETs whose handlers take `ms` each, sent at once on
// connections opened beforehand, and a GET of an instant handler 2 ms after
// them: when the last of the 16 is answered and when the fast one is, each
// from its sending; five tries.
std::string slowBesideFast(ServerProcess& server, int ms)
{
    constexpr int kHandlers = 16;
    constexpr int kTries = 5;
    constexpr double kWait = 10;
    const std::string slowTarget = kSlow + "?ms=" + std::to_string(ms) + "&id=";
    std::vector<double> lasts, fasts;
    std::vector<std::string> statuses;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i <= kHandlers; ++i)
            clients.push_back(std::make_unique<RawClient>(server.port(), 0, kWait));
        // The door has taken every connection in before the first request.
        sleepSeconds(0.1);
        std::vector<std::future<std::pair<HttpReply, Clock::time_point>>> replies;
        for (auto& client : clients)
            replies.push_back(std::async(std::launch::async, [&client] {
                HttpReply reply = client->readReply(kWait);
                return std::pair{std::move(reply), Clock::now()};
            }));
        const auto sent = Clock::now();
        for (int i = 0; i < kHandlers; ++i)
            clients[static_cast<std::size_t>(i)]->send(get(slowTarget + std::to_string(i)));
        std::this_thread::sleep_until(sent + std::chrono::milliseconds(2));
        const auto fastSent = Clock::now();
        clients.back()->send(get(kTagged + "?id=fast"));
        double last = 0;
        for (int i = 0; i <= kHandlers; ++i) {
            const auto [reply, at] = replies[static_cast<std::size_t>(i)].get();
            const std::string id = i == kHandlers ? "fast" : std::to_string(i);
            statuses.push_back(!reply.whole              ? describe(reply)
                               : reply.body == id + "\n" ? reply.status()
                                                         : reply.status() + " of another request");
            const double since = std::chrono::duration<double>(at - (i == kHandlers ? fastSent : sent)).count();
            if (i == kHandlers)
                fasts.push_back(since);
            else
                last = std::max(last, since);
        }
        lasts.push_back(last);
        sleepSeconds(0.3);
    }
    const double handler = ms / 1000.0;
    return "over " + std::to_string(kTries) + " tries (median [range]): the last of 16 answered at "
           + medianAndRange(lasts) + format(" (wanted within %.3f s)", 4 * handler + 0.02) + ", the fast GET at "
           + medianAndRange(fasts) + format(" (wanted within %.3f s)", 2 * handler + 0.02) + "; replies " + tally(statuses);
}

// Row 33c: 64 clients each asking for a 19 ms handler again and again on a
// kept-alive connection for 4 s; 20 fresh GETs of the article list
// meanwhile, one every 0.15 s from 0.5 s on.
std::string slowCrowdBesideFresh(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kClients = 64;
    constexpr double kSpan = 4;
    constexpr double kFreshWait = 5;
    const auto start = Clock::now();
    std::atomic<int> answered{0}, failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, port = server.port()] {
            RawClient client(port, 0, kFreshWait);
            while (secondsSince(start) < kSpan) {
                if (!client.send(get(kSlow + "?id=crowd&ms=19"))) {
                    ++failed;
                    return;
                }
                const HttpReply reply = client.readReply(kFreshWait);
                if (!reply.whole || reply.status() != "200") {
                    ++failed;
                    return;
                }
                ++answered;
            }
        });
    std::vector<std::future<Fresh>> fresh;
    for (int i = 0; i < 20; ++i) {
        sleepSeconds(std::max(0.0, 0.5 + 0.15 * i - secondsSince(start)));
        fresh.push_back(std::async(std::launch::async, [port = server.port()] { return freshGet(port, kFreshWait); }));
    }
    std::vector<Fresh> answers;
    for (auto& one : fresh)
        answers.push_back(one.get());
    for (auto& client : clients)
        client.join();
    return "fresh GETs: " + describe(answers, kFreshWait) + "; the crowd's 19 ms GETs: "
           + std::to_string(answered.load()) + format(" answered in %.0f s", kSpan) + " ("
           + format("%.0f a second; ", answered / kSpan) + format("%.0f with all 64 at once)", kClients / 0.019)
           + (failed ? ", " + std::to_string(failed.load()) + " clients met a failure" : "");
}

// Row 34: 1,000 GETs of `target` at once; their statuses, and the server's
// threads at most meanwhile (sampled every 50 ms).
std::string burstUnderThreadLimit(ServerProcess& server, const std::string& target)
{
    constexpr int kClients = 1000;
    constexpr double kCap = 60;
    raiseOwnDescriptors();
    const long before = threadsOf(server.pid());
    long most = before;
    Crowd crowd(server.port(), kClients);
    for (auto& member : crowd.members())
        Crowd::ask(member, get(target));
    auto settled = [&] {
        for (const auto& member : crowd.members())
            if (!member.ended && member.replies.empty())
                return false;
        return true;
    };
    while (crowd.now() < kCap && !settled()) {
        crowd.pump(0.05);
        most = std::max(most, threadsOf(server.pid()));
    }
    std::vector<std::string> statuses;
    std::map<std::string, std::string> says;
    double last = -1;
    for (const auto& member : crowd.members()) {
        if (!member.replies.empty()) {
            statuses.push_back(member.replies.front().status);
            says.emplace(member.replies.front().status, member.replies.front().body);
            last = std::max(last, member.replies.front().at);
        } else {
            statuses.push_back(member.ended ? (member.failure.empty() ? "closed" : member.failure)
                                            : format("unanswered at %.0f s (cap)", crowd.now()));
        }
    }
    std::string text = "the GETs: " + tally(statuses);
    if (last >= 0)
        text += format(", the last answered at %.2f s", last);
    text += "; server threads before " + std::to_string(before) + ", at most " + std::to_string(most);
    for (const auto& [status, body] : says)
        if (status != "200")
            text += "; " + status + " says \"" + preview(body, 60) + "\"";
    return text;
}

// Row 35: 16 GETs whose arrival waits for a later request (at most 10 s),
// then that request on a connection of its own 0.3 s later: how many were
// released by it, and when, from its sending.
std::string releasedByLater(ServerProcess& server, const std::map<std::string, std::string>&)
{
    constexpr int kHeld = 16;
    constexpr double kWait = 20;
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kHeld; ++i)
        clients.push_back(std::make_unique<RawClient>(server.port(), 0, kWait));
    std::vector<std::future<std::pair<HttpReply, Clock::time_point>>> replies;
    for (auto& client : clients) {
        client->send(get(kWaiting));
        replies.push_back(std::async(std::launch::async, [&client] {
            HttpReply reply = client->readReply(kWait);
            return std::pair{std::move(reply), Clock::now()};
        }));
    }
    sleepSeconds(0.3);
    const auto sent = Clock::now();
    RawClient release(server.port(), 0, kWait);
    release.send(get(kRelease));
    const HttpReply released = release.readReply(kWait);
    const double releaseAt = secondsSince(sent);
    std::vector<std::string> statuses;
    int freed = 0;
    double last = 0;
    for (auto& one : replies) {
        const auto [reply, at] = one.get();
        const bool free = reply.whole && reply.status() == "200" && reply.body == "released";
        freed += free;
        statuses.push_back(reply.whole ? reply.status() + " " + reply.body : describe(reply));
        if (free)
            last = std::max(last, std::chrono::duration<double>(at - sent).count());
    }
    return std::to_string(freed) + " of 16 released" + (freed ? format(", the last answered %.3f s", last) : "")
           + " after the release was sent; the release: " + describe(released) + format(" at %.3f s", releaseAt)
           + "; the held GETs: " + tally(statuses);
}

// The news tip the app sends with five photos from a phone's camera, made as
// its tip form makes it: a camera's photo (4032 x 3024, tests/pictures'
// photograph-like picture) through a JPEG pass at quality 0.1, scaled by 0.9,
// written as PNG, five of them zipped, the zip in a multipart form with the
// tip's fields. Made once in the probe's process.
const std::string kTipPath = "/webapi/Article/ApplyArticle";
const std::string kTipBoundary = "0xKhTmLbOuNdArY";

const std::string& cameraTip()
{
    static const std::string tip = [] {
        auto photo = platform::Image::fromBitmap(platform::testing::cameraPhoto(4032, 3024));
        auto coarse = platform::Image::decode(photo->jpegData(0.1));
        const std::string png = UIImage_UIImageExtras::rescaleImageToSize(coarse, {4032 * 0.9, 3024 * 0.9})->pngData();
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("quelmora-probe-tip-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::vector<std::filesystem::path> files;
        for (int k = 0; k < 5; ++k) {
            files.push_back(folder / ("baoliaoImageName0-" + std::to_string(k) + ".png"));
            std::ofstream(files.back(), std::ios::binary) << png;
        }
        const auto zip = folder / "baoliao.zip";
        std::string archive;
        if (TipPhotoArchive::write(zip, files)) {
            std::ifstream in(zip, std::ios::binary);
            archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::filesystem::remove_all(folder);
        std::string form;
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Nid", "1"}, {"UserName", "probe"}, {"Tel", "13800138000"}, {"Subject", "tip"}, {"Detail", "five photos"},
                 {"Uid", "1"}})
            form += "--" + kTipBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
                    + "\r\n";
        return form + "--" + kTipBoundary
               + "\r\nContent-Disposition: form-data; name=\"ZipFile\"; filename=\"baoliao.zip\"\r\n"
                 "Content-Type: application/zip\r\n\r\n"
               + archive + "\r\n--" + kTipBoundary + "--\r\n";
    }();
    return tip;
}

// The tip sent on a connection of its own at full speed: its status (or how
// it failed) and when it came, in seconds from `zero`.
std::pair<std::string, double> sendTip(int port, Clock::time_point zero)
{
    const std::string& tip = cameraTip();
    RawClient client(port);
    auto sending = std::async(std::launch::async, [&] {
        return client.send(post(kTipPath, "Content-Type: multipart/form-data; boundary=" + kTipBoundary + "\r\n"
                                              + withLength(tip)))
               && client.send(tip);
    });
    const HttpReply reply = client.readReply(60);
    const double at = secondsSince(zero);
    ::shutdown(client.fd(), SHUT_RDWR);
    sending.get();
    return {reply.head.empty() ? std::string("no reply") : reply.status(), at};
}

std::string tipSize()
{
    return format("a tip of %.1f MB", static_cast<double>(cameraTip().size()) / 1e6);
}

// The five-photo tip alone, with the server's anonymous memory (what it
// allocated, apart from the pages of files it maps) before and at its peak.
std::string cameraTipAlone(ServerProcess& server, const std::map<std::string, std::string>&)
{
    const std::string status = "/proc/" + std::to_string(server.pid()) + "/status";
    const long before = statusKiB(status, "RssAnon:");
    long peak = 0;
    std::pair<std::string, double> answer;
    {
        RssSampler sampler(server.pid(), "RssAnon:");
        answer = sendTip(server.port(), Clock::now());
        peak = sampler.peakKiB();
    }
    return tipSize() + ": " + answer.first + format(" after %.1f s", answer.second) + "; the server's RssAnon before "
           + absoluteMiB(before) + ", peak " + absoluteMiB(peak) + ", its RssFile after " + absoluteMiB(statusKiB(status, "RssFile:"));
}

// Twelve bodies declared 16 MiB on connections of their own, each sent past
// its half at once and then at 264 KiB/s, just above the least rate the
// stand-in takes, for `span` seconds, while `honest` runs; how each ended.
template <typename Honest>
std::string besideHalfwayBodies(ServerProcess& server, double span, Honest honest)
{
    constexpr int kHostile = 12;
    constexpr std::size_t kDeclared = 16 * 1024 * 1024;
    const std::string body(kDeclared, 'h');
    PacedSenders senders(server.port(), kHostile, post(kEcho, "Content-Type: application/octet-stream\r\n" + withLength(body)),
                         body, 264 * 1024, kDeclared / 2 + 64 * 1024);
    auto seen = std::async(std::launch::async, [&] {
        sleepSeconds(1); // the twelve past their half first
        return honest();
    });
    while (seen.wait_for(std::chrono::seconds(0)) != std::future_status::ready || secondsSince(senders.start) < span) {
        senders.tick();
        sleepSeconds(PacedSenders::kTick);
    }
    std::vector<std::string> ends;
    for (int i = 0; i < kHostile; ++i)
        ends.push_back(senders.endedAt[i] < 0 ? "still sending" : senders.endings[i]);
    return seen.get() + format("; the twelve 16 MiB bodies at %.0f s: ", secondsSince(senders.start)) + tally(ends);
}

// Honest 2 MiB uploads, one every 0.55 s for 30 s, each on a connection of
// its own, beside the twelve.
std::string uploadsBesideHalfwayBodies(ServerProcess& server, const std::map<std::string, std::string>&)
{
    return besideHalfwayBodies(server, 31, [port = server.port()] {
        const std::string body(2 * 1024 * 1024, 'u');
        const auto zero = Clock::now();
        std::vector<std::future<std::pair<std::string, double>>> asked;
        for (int i = 0; 0.55 * i < 30; ++i) {
            sleepSeconds(std::max(0.0, 0.55 * i - secondsSince(zero)));
            asked.push_back(std::async(std::launch::async, [&body, port, zero] { return upload(port, body, zero); }));
        }
        int answered = 0, refused = 0;
        std::vector<std::string> broken;
        for (auto& one : asked) {
            const std::string status = one.get().first;
            answered += status == "200";
            refused += status == "503";
            if (status != "200" && status != "503")
                broken.push_back(status);
        }
        return "2 MiB uploads: " + std::to_string(asked.size()) + " sent, " + std::to_string(answered) + " answered, "
               + std::to_string(refused) + " refused 503, " + std::to_string(broken.size()) + " broken"
               + (broken.empty() ? std::string() : " (" + tally(broken) + ")");
    });
}

// The five-photo tip beside the twelve.
std::string tipBesideHalfwayBodies(ServerProcess& server, const std::map<std::string, std::string>&)
{
    cameraTip();
    return besideHalfwayBodies(server, 0, [port = server.port()] {
        const auto [status, at] = sendTip(port, Clock::now());
        return tipSize() + ": " + status + format(" after %.1f s", at);
    });
}

std::vector<Case> cases()
{
    const std::string next = get(kNext);
    const std::string smuggled = get(kSmuggled);
    auto conversation = [](std::string bytes, int replies, double wait) {
        return [bytes, replies, wait](ServerProcess& server, const std::map<std::string, std::string>&) {
            return converse(server.port(), bytes, replies, wait);
        };
    };
    const std::string chunked = chunkedBody();
    std::string query;
    for (int i = 0; i <= 256; ++i)
        query += (i ? "&f" : "f") + std::to_string(i) + "=1";
    return {
        {"1", "one GET of an 8 MiB avatar with 4,000 ranges \"bytes=-,-,...\" (an 8 KB header)",
         registerAndUploadAvatar, avatarRanges},
        {"2", "the same 4,000 ranges on the article list, no session, 64 clients that read nothing", nullptr,
         listRangesSilently},
        {"3", "64 POSTs at once, each a gzip Content-Encoding of a 40 MiB form", nullptr, gzipForms},
        {"4", "32 plain 40 MiB urlencoded forms at once", nullptr, plainForms},
        {"5", "129 clients sending 40 MiB bodies at 264 KiB/s; ten fresh GETs meanwhile", nullptr, slowBodies},
        {"6", "Content-Length with Transfer-Encoding: chunked (a chunked \"hello\", its length as sent), a GET behind it",
         nullptr, conversation(post(kEcho, withLength(chunked) + "Transfer-Encoding: chunked\r\n", chunked) + next, 2, 5)},
        {"7a", "Content-Length: +5, \"hello\", a GET behind it", nullptr,
         conversation(post(kEcho, "Content-Length: +5\r\n", "hello") + next, 2, 5)},
        {"7b", "Content-Length: 5abc, \"hello\", a GET behind it", nullptr,
         conversation(post(kEcho, "Content-Length: 5abc\r\n", "hello") + next, 2, 5)},
        {"7c", "Content-Length: 5, 40, \"hello\", a GET behind it", nullptr,
         conversation(post(kEcho, "Content-Length: 5, 40\r\n", "hello") + next, 2, 5)},
        {"7d", "Content-Length: 5 and Content-Length: 40, \"hello\", a GET behind it", nullptr,
         conversation(post(kEcho, "Content-Length: 5\r\nContent-Length: 40\r\n", "hello") + next, 2, 5)},
        {"8", "Transfer-Encoding: identity, chunked with a Content-Length (a chunked \"hello\", its length as sent), a GET "
              "behind it",
         nullptr,
         conversation(post(kEcho, "Transfer-Encoding: identity, chunked\r\n" + withLength(chunked), chunked) + next, 2, 5)},
        {"9a", "a chunk size written 0x2800001 (40 MiB + 1), 64 KiB of its data in lines, then a byte every 200 ms", nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) { return oversizedChunk(server, false); }},
        {"9b", "a chunk size written 0x2800001 (40 MiB + 1), its data in lines as fast as the server reads", nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) { return oversizedChunk(server, true); }},
        {"10", "a POST with Range: nonsense whose body is a GET", nullptr,
         conversation(post(kEcho, "Range: nonsense\r\n" + withLength(smuggled), smuggled), 2, 5)},
        {"11", "a POST with no length and no body, a GET behind it", nullptr, conversation(post(kEcho, "") + next, 2, 8)},
        {"12", "a chunked body \"hello\" with one trailer line, a GET behind it", nullptr,
         conversation(post(kEcho, "Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\nX-Trailer: 1\r\n\r\n") + next, 2,
                      5)},
        {"13", "a 4 MiB body that pauses 6 s halfway", nullptr, pausedBody},
        {"14a", "a GET whose small body is a GET", nullptr,
         [smuggled](ServerProcess& server, const std::map<std::string, std::string>&) {
             return connectionHeaders(server.port(), get(kNext, withLength(smuggled)) + smuggled);
         }},
        {"14b", "a POST that declares 50,000,000 bytes (the body check's 413), 64 KiB sent", nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) {
             return connectionHeaders(server.port(), post(kForm, kUrlencoded + "Content-Length: 50000000\r\n"),
                                      std::string(64 * 1024, 'a'));
         }},
        {"14c", "a GET with a query of 257 fields (414)", nullptr,
         [query](ServerProcess& server, const std::map<std::string, std::string>&) {
             return connectionHeaders(server.port(), get(kNext + "?" + query));
         }},
        {"15", "one multipart part with 5,000,000 header lines", nullptr, manyPartHeaders},
        {"16", "a head that stops halfway (a request line and a Host line, then nothing)", nullptr, slowHead},
        {"17", "6 clients send 40 MiB bodies at 264 KiB/s each; the app's everyday requests meanwhile", nullptr,
         slowBodiesBesideHonest},
        {"18", "26 clients GET the 8 MiB avatar and read nothing, each asking again every 5.2 s; the app's everyday "
               "requests meanwhile",
         registerAndUploadAvatar, unreadAvatarsBesideHonest},
        {"19", "129 clients read the 8 MiB avatar at 64 KiB/s each; ten fresh GETs meanwhile", registerAndUploadAvatar,
         throttledAvatarReaders},
        {"20", "200 GETs of a path a fault holds 5 s, all at once; then a fresh GET",
         [](ServerProcess& server, std::map<std::string, std::string>&) {
             return server.ask("delay " + kHeld + " 5") == "ok" ? "" : std::string("the fault was not set");
         },
         heldRequests},
        {"21", "three rounds of 64 clients each reading the 8 MiB avatar whole", registerAndUploadAvatar, avatarRounds},
        {"22", "the server's process held to 700 MB of address space; 100 avatar GETs held unread", registerAndUploadAvatar,
         heldAvatarsUnderLimit, {.addressSpaceBytes = 700'000'000}},
        {"23", "the server as an ordinary user held to 60 processes and threads; 100 avatar GETs held unread",
         registerAndUploadAvatar, heldAvatarsUnderLimit, {.processes = 60, .user = "nobody"}},
        {"24", "the server's process held to 1,024 descriptors; 1,100 clients hold idle connections", nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) { return idleCrowd(server, 8); },
         {.descriptors = 1024}},
        {"24b", "the same, the first fresh GET a second after the crowd starts", nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) { return idleCrowd(server, 1); },
         {.descriptors = 1024}},
        {"25a", "a client with a 4 KiB receive buffer GETs a reply that fills the sockets, a malformed request "
                "pipelined behind it, and reads slowly: the 400 after the reply",
         nullptr, refusalsBehindFullSockets},
        {"25b", "the same, with a POST of Expect: 100-continue pipelined behind the GET: the 100 and the 200 after the "
                "reply",
         nullptr, continueBehindFullSockets},
        {"26", "the server's process held to 1,024 descriptors, soft and hard; 900 clients say nothing for 2.5 s, then "
               "one GET each, kept alive; a fresh GET right after",
         nullptr, idleAtTheBound, {.descriptors = 1024, .descriptorsHardToo = true}},
        {"27", "bodies one byte short of their length (4 x 40, 32, 4, 3 x 2 MiB) sent at full speed, then stalled; an "
               "8 MiB upload every 20 s",
         nullptr, stalledBodiesHoldTheBudget, {}, 240},
        {"28a", "1,000 connections send a 1 MiB body but its last byte, again at each 408, for 20 s, then leave",
         nullptr, [](ServerProcess& server, const std::map<std::string, std::string>&) {
             return stalledSmallBodies(server, 1024 * 1024);
         }},
        {"28b", "1,000 connections send a 1 MiB + 1 byte body but its last byte, again at each 408, for 20 s, then leave",
         nullptr, [](ServerProcess& server, const std::map<std::string, std::string>&) {
             return stalledSmallBodies(server, 1024 * 1024 + 1);
         }},
        {"28c", "60 GETs of a path steered to a 4 MiB reply made for each, held 2 s: the bytes counted in flight",
         [](ServerProcess& server, std::map<std::string, std::string>&) {
             return server.ask("steer " + kSteered + " 4194304 2") == "ok" ? "" : std::string("the steering was not set");
         },
         heldSteeredReplies},
        {"29", "400 GETs of the article list at once; the server's threads after", nullptr, threadsAfterBurst},
        {"30", "a 4,096-byte reply trickled a byte every 1 ms",
         [](ServerProcess& server, std::map<std::string, std::string>&) {
             return server.ask("trickle " + kBytes + " 0.001") == "ok" ? "" : std::string("the fault was not set");
         },
         trickledReply},
        {"31", "1,000 GETs of a path whose arrival is held 30 s each; ten fresh GETs of the article list a second later",
         [](ServerProcess& server, std::map<std::string, std::string>&) {
             return server.ask("hold " + kArrival + " 30") == "ok" ? "" : std::string("the hold was not set");
         },
         heldArrivals},
        {"32", "40 clients x 12 rounds x 5 pipelined GETs (instant, 15-30 ms handlers, a reply made once a 1 ms hold "
               "ends, a 300 KiB reply), each reply checked against its request; 20 runs, each on a server of its own "
               "ended by stop() (the figures after: the case's idle server)",
         nullptr, pipelinedStress, {}, 600},
        {"33a", "16 GETs of a 15 ms handler at once, a GET of an instant one 2 ms later", nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) { return slowBesideFast(server, 15); }},
        {"33b", "the same with 19 ms handlers", nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) { return slowBesideFast(server, 19); }},
        {"33c", "64 clients ask for a 19 ms handler again and again for 4 s; 20 fresh GETs of the article list meanwhile",
         nullptr, slowCrowdBesideFresh},
        {"34a", "the server as an ordinary user held to 60 processes and threads; 1,000 GETs of the article list at once",
         nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) {
             return burstUnderThreadLimit(server, kArticleList);
         },
         {.processes = 60, .user = "nobody"}},
        {"34b", "the same, 1,000 GETs of a 20 ms handler at once", nullptr,
         [](ServerProcess& server, const std::map<std::string, std::string>&) {
             return burstUnderThreadLimit(server, kSlow + "?id=burst&ms=20");
         },
         {.processes = 60, .user = "nobody"}},
        {"35", "16 GETs whose arrival waits for a later request (10 s at most), then that request",
         [](ServerProcess& server, std::map<std::string, std::string>&) {
             return server.ask("wait-release " + kWaiting + " 10") == "ok" ? "" : std::string("the hold was not set");
         },
         releasedByLater},
        {"40", "twelve bodies declared 16 MiB, each sent past its half at once and then at 264 KiB/s; honest 2 MiB "
               "uploads, one every 0.55 s for 30 s",
         nullptr, uploadsBesideHalfwayBodies},
        {"41", "a news tip of five camera photos (4032 x 3024 through the tip form's JPEG pass, 0.9 scaling and PNG), "
               "zipped, as the app sends it",
         [](ServerProcess&, std::map<std::string, std::string>&) {
             cameraTip();
             return std::string();
         },
         cameraTipAlone},
        {"42", "the same tip beside the twelve bodies of row 40", nullptr, tipBesideHalfwayBodies},
    };
}

// One case, in the process that calls it: prints its line.
void runCase(const Case& c, long capMiB)
{
    ::signal(SIGPIPE, SIG_IGN);
    ServerProcess server(c.limits);
    std::string line = std::string(c.id) + " | " + c.what + " | ";
    if (server.port() <= 0) {
        auto death = server.death();
        std::printf("%sthe server did not start%s\n", line.c_str(), death ? (": " + *death).c_str() : "");
        return;
    }
    std::map<std::string, std::string> found;
    if (c.prepare) {
        const std::string failed = c.prepare(server, found);
        if (!failed.empty()) {
            std::printf("%scould not prepare: %s\n", line.c_str(), failed.c_str());
            return;
        }
    }
    const auto mark = server.ask("mark");
    if (!mark) {
        std::printf("%sthe server did not answer\n", line.c_str());
        return;
    }
    const long before = std::atol(mark->c_str());
    const bool hwmReset = mark->find("not-reset") == std::string::npos;
    std::string seen, measured, received;
    bool capped = false, quiet = true;
    long peakSeen = 0;
    {
        Watchdog watchdog(server.pid(), before, capMiB * 1024);
        seen = c.run(server, found);
        quiet = server.settle();
        capped = watchdog.capped();
        peakSeen = watchdog.peakKiB();
    }
    if (auto figures = server.ask("measure")) {
        long peak = 0, held = 0;
        double cpu = 0;
        std::istringstream(*figures) >> peak >> held >> cpu;
        if (!hwmReset)
            peak = peakSeen; // the one the probe saw, sampled every 20 ms
        // Held memory means something only once the server has let go.
        measured = "peak " + mib(peak) + (quiet ? ", held " : ", still at work 15 s after the clients left, holding ")
                   + mib(held) + format(", server CPU %.2f s", cpu);
        if (auto requests = server.ask("requests")) {
            std::istringstream fields(*requests);
            std::string count, entry;
            std::getline(fields, count, '\t');
            std::map<std::string, int> counts;
            std::vector<std::string> order;
            while (std::getline(fields, entry, '\t'))
                if (counts[entry]++ == 0)
                    order.push_back(entry);
            std::size_t kept = 0;
            for (const auto& [name, times] : counts)
                kept += static_cast<std::size_t>(times);
            received = "received " + count;
            if (std::to_string(kept) != count)
                received += " (" + std::to_string(kept) + " kept)";
            if (kept)
                received += ":";
            for (const auto& name : order)
                received += " " + (counts[name] > 1 ? std::to_string(counts[name]) + "x " : "") + name + ",";
            if (received.ends_with(","))
                received.pop_back();
        }
    } else {
        for (int i = 0; i < 50 && !server.death(); ++i)
            sleepSeconds(0.1);
        auto death = server.death();
        measured = (capped ? "killed by the probe past the cap of " + std::to_string(capMiB) + " MiB"
                           : "died: " + death.value_or("no answer"))
                   + "; peak seen " + mib(peakSeen);
    }
    std::printf("%s%s | %s | %s\n", line.c_str(), seen.c_str(), received.empty() ? "received: (unknown)" : received.c_str(),
                measured.c_str());
    std::fflush(stdout);
}

// Runs each case in a process group of its own, so that whatever it leaves
// running ends with it.
void runInChild(const Case& c, long capMiB)
{
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        try {
            runCase(c, capMiB);
        } catch (const std::exception& error) {
            std::printf("%s | %s | the probe failed: %s\n", c.id, c.what, error.what());
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
    ::setpgid(child, child);
    const auto start = Clock::now();
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (secondsSince(start) > c.giveUpSeconds) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            std::printf("%s | %s | the probe gave up after %.0f s\n", c.id, c.what, c.giveUpSeconds);
            break;
        }
        sleepSeconds(0.1);
    }
    if (WIFSIGNALED(status))
        std::printf("%s | %s | the probe's client side died: %s\n", c.id, c.what, strsignal(WTERMSIG(status)));
    // A server process the case left behind.
    ::kill(-child, SIGKILL);
    std::fflush(stdout);
}

// One case's clients against a server another program runs: prints what
// they saw, and whether its process lives.
void runAttached(const Case& c, int port, pid_t pid)
{
    ::signal(SIGPIPE, SIG_IGN);
    ServerProcess server(port, pid);
    std::string line = std::string(c.id) + " | " + c.what + " | port " + std::to_string(port) + " | ";
    std::map<std::string, std::string> found;
    if (c.prepare) {
        const std::string failed = c.prepare(server, found);
        if (!failed.empty()) {
            std::printf("%scould not prepare: %s\n", line.c_str(), failed.c_str());
            std::fflush(stdout);
            return;
        }
    }
    line += c.run(server, found);
    if (pid > 0) {
        const auto death = server.death();
        line += " | " + (death ? *death : "the process " + std::to_string(pid) + " lives");
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    std::string row, user;
    long capMiB = 12288;
    int port = 0;
    pid_t pid = 0;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list")
            list = true;
        else if (arg == "--row" && i + 1 < argc)
            row = argv[++i];
        else if (arg == "--cap-mb" && i + 1 < argc)
            capMiB = std::atol(argv[++i]);
        else if (arg == "--user" && i + 1 < argc)
            user = argv[++i];
        else if (arg == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (arg == "--pid" && i + 1 < argc)
            pid = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--list] [--row N [--port PORT [--pid PID]]] [--cap-mb MIB] [--user NAME]\n",
                         argv[0]);
            return 2;
        }
    }
    auto all = cases();
    for (Case& c : all)
        if (!c.limits.user.empty() && !user.empty())
            c.limits.user = user;
    bool any = false;
    for (const Case& c : all) {
        const std::string id = c.id;
        // "7" runs 7a to 7d; "7b" runs 7b alone.
        const std::string number = id.substr(0, id.find_first_not_of("0123456789"));
        if (!row.empty() && row != id && row != number)
            continue;
        any = true;
        if (list)
            std::printf("%-4s %s\n", c.id, c.what);
        else if (port > 0)
            runAttached(c, port, pid);
        else
            runInChild(c, capMiB);
    }
    if (!any) {
        std::fprintf(stderr, "no row %s (--list lists them)\n", row.c_str());
        return 2;
    }
    return 0;
}
