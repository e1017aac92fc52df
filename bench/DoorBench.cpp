// The server CPU a small kept-alive GET costs the stand-in's door
// (devserver::BoundedHttpServer) beside libmicrohttpd answering the same bytes,
// measured in one run: the figure that matters is the ratio of the two, which
// should stay within kMostRatio at every count of connections. Beside them,
// what a GET of the stand-in's own article list costs (a DevServer with the
// sample data and SampleRoutes, as the runner sets it up, door and route
// together): the door's cost is worth cutting only where it is a visible share
// of what a real route costs.
//
// Each server runs in a process of its own, forked before this one starts a
// thread, and is counted from outside through its process CPU clock
// (clock_getcpuclockid: every thread of it, those that have ended included,
// in nanoseconds); the user/system split comes from /proc/PID/stat, in
// ticks. The client is this process: raw sockets on 127.0.0.1, one or several
// kept-alive connections, each sending `GET /x HTTP/1.1` and reading its reply
// whole (a 200 with the ~50-byte JSON body, checked) before the next. A
// server that ends a connection ("Connection: close": the door serves at most
// kMaxRequestsPerConnection on one) is followed to a new one, and the line
// says how many times.
//
// A plain program, not a Google Benchmark: what is measured is another
// process's CPU over a fixed number of requests, not this process's time per
// iteration, and the two servers must take turns over the same rounds so that
// both meet the same machine; Google Benchmark would time the client and run
// each server's cases in one block.
//
// libmicrohttpd runs as it usually runs fastest on one core: one internal
// thread polling with epoll (MHD_USE_EPOLL_INTERNAL_THREAD), answering in
// that thread from a response made once. It is told to send no Date
// (MHD_USE_SUPPRESS_DATE_NO_CLOCK) so that both answer the same bytes; the
// program prints each one's reply once so a reader can see that they do.
//
// Each round warms each server up (1,000 GETs) on connections of its own,
// then times 10,000; the order of the two alternates from round to round.
// The article list is timed after them in each round over fewer GETs (2,000
// after 200), its figures scaled to the same 10,000.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/release --target door_bench
//   build/release/bench/door_bench                    5 rounds, 1, 8 and 64 connections
//   build/release/bench/door_bench --rounds 9 --connections 1
//   build/release/bench/door_bench --strace           system calls per GET, each server,
//                                                     at each count of connections
//   build/release/bench/door_bench --perf             perf stat of each server's 10,000 GETs
// --strace and --perf attach to the server after its warm-up and leave it
// after its 10,000 GETs, so what they count is those GETs' alone.
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "devserver/BoundedHttpServer.h"
#include "devserver/DevServer.h"
#include "devserver/SampleRoutes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kBody = R"({"code":0,"message":"ok","data":{"id":1001,"n":7}})";
constexpr const char* kContentType = "application/json; charset=utf-8";
constexpr double kPer = 10000; // figures are per this many GETs
// The door's server CPU per small GET is kept within this many times libmicrohttpd's.
constexpr double kMostRatio = 3.0;
// The article list as the app asks for its first page (about 10 KB).
constexpr std::string_view kArticleList =
    "/webapi/Article/List?NewspaperIdx=1&ClassifyIdx=1&PageSize=15&ClassifyType=4&PageIndex=1";

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// ---------------------------------------------------------------------------
// The servers, each the whole of a child process: the door and libmicrohttpd
// answering the same small reply, and the stand-in answering its article list.

enum class Door { Ours, Mhd, List };

const char* nameOf(Door door)
{
    return door == Door::Ours ? "door" : door == Door::Mhd ? "mhd" : "list";
}

// What a client asks a server for, and what it takes as the reply's body.
struct Target {
    std::string_view path;
    std::string_view body;     // the body whole, or
    std::size_t leastBytes{0}; // a body at least this long (the list's changes with the sample data)

    bool accepts(std::string_view got) const { return body.empty() ? got.size() >= leastBytes : got == body; }
};

Target targetOf(Door door)
{
    return door == Door::List ? Target{kArticleList, {}, 8 * 1024} : Target{"/x", kBody};
}

void tellPort(int pipe, int port)
{
    if (::write(pipe, &port, sizeof port) != sizeof port)
        std::_Exit(1);
    ::close(pipe);
}

[[noreturn]] void serveOurs(int portPipe)
{
    devserver::BoundedHttpServer server(1024 * 1024, [](devserver::WireRequest&) {
        devserver::WireReply reply;
        reply.contentType = kContentType;
        reply.body = std::string(kBody);
        return reply;
    });
    tellPort(portPipe, server.start("127.0.0.1", 0));
    for (;;)
        ::pause();
}

[[noreturn]] void serveList(int portPipe)
{
    devserver::DevServer server;
    server.loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(server, QUELMORA_SAMPLE_DATA_DIR);
    server.start();
    tellPort(portPipe, server.port());
    for (;;)
        ::pause();
}

MHD_Result answerMhd(void* response, MHD_Connection* connection, const char*, const char*, const char*,
                     const char*, std::size_t*, void** requestState)
{
    // A reply queued at the first call, with only the head read, is an early
    // one to libmicrohttpd: it reads nothing more from the connection and
    // closes it. Its own examples answer at the second call, as here.
    static int headRead;
    if (*requestState != &headRead) {
        *requestState = &headRead;
        return MHD_YES;
    }
    return MHD_queue_response(connection, MHD_HTTP_OK, static_cast<MHD_Response*>(response));
}

[[noreturn]] void serveMhd(int portPipe)
{
    MHD_Response* response = MHD_create_response_from_buffer(kBody.size(), const_cast<char*>(kBody.data()),
                                                             MHD_RESPMEM_PERSISTENT);
    MHD_add_response_header(response, "Content-Type", kContentType);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ERROR_LOG | MHD_USE_SUPPRESS_DATE_NO_CLOCK, 0, nullptr, nullptr,
        &answerMhd, response, MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_END);
    const MHD_DaemonInfo* info = daemon ? MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT) : nullptr;
    tellPort(portPipe, info ? info->port : -1);
    for (;;)
        ::pause();
}

// The CPU a process has spent: the total from its CPU clock, the split in
// ticks from /proc.
struct Cpu {
    double seconds = 0;
    long userTicks = 0;
    long systemTicks = 0;
};

// A server in a process of its own, killed when this goes.
class ServerProcess {
public:
    // Forks: call it while this process has one thread.
    explicit ServerProcess(Door door) : door_(door)
    {
        int portPipe[2];
        if (::pipe(portPipe) != 0)
            throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(portPipe[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (door == Door::Ours)
                serveOurs(portPipe[1]);
            if (door == Door::Mhd)
                serveMhd(portPipe[1]);
            serveList(portPipe[1]);
        }
        ::close(portPipe[1]);
        if (pid_ < 0 || ::read(portPipe[0], &port_, sizeof port_) != sizeof port_ || port_ <= 0)
            throw std::runtime_error(std::string(nameOf(door)) + " did not start");
        ::close(portPipe[0]);
        if (::clock_getcpuclockid(pid_, &clock_) != 0)
            throw std::runtime_error("no CPU clock for the server");
    }
    ~ServerProcess()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    Door door() const { return door_; }
    pid_t pid() const { return pid_; }
    int port() const { return port_; }

    Cpu cpu() const
    {
        Cpu cpu;
        timespec now{};
        ::clock_gettime(clock_, &now);
        cpu.seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Fields 14 and 15, counted from the pid; the name before them may hold spaces.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                cpu.userTicks = std::atol(field.c_str());
            if (i == 15)
                cpu.systemTicks = std::atol(field.c_str());
        }
        return cpu;
    }

private:
    Door door_;
    pid_t pid_ = -1;
    int port_ = -1;
    clockid_t clock_{};
};

// ---------------------------------------------------------------------------
// The client.

// One kept-alive connection that sends a GET and reads its reply whole before
// the next, and opens a new connection when the server ends this one.
class KeptAliveConnection {
public:
    KeptAliveConnection(int port, Target target) : port_(port), target_(target)
    {
        request_ = "GET " + std::string(target.path) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
                   + "\r\n\r\n";
        connect();
    }
    ~KeptAliveConnection() { ::close(fd_); }
    KeptAliveConnection(const KeptAliveConnection&) = delete;
    KeptAliveConnection& operator=(const KeptAliveConnection&) = delete;

    // One GET; throws unless its reply is a 200 with the target's body.
    // Answers the reply's bytes.
    std::string get()
    {
        for (std::size_t sent = 0; sent < request_.size();) {
            const ssize_t n = ::send(fd_, request_.data() + sent, request_.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                throw std::runtime_error("send failed");
            sent += static_cast<std::size_t>(n);
        }
        std::size_t headEnd;
        while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
            receive();
        const std::string head = buffer_.substr(0, headEnd + 4);
        if (!head.starts_with("HTTP/1.1 200 "))
            throw std::runtime_error("not a 200: " + head);
        const std::size_t length = std::strtoul(headerOf(head, "content-length").c_str(), nullptr, 10);
        while (buffer_.size() < head.size() + length)
            receive();
        std::string reply = buffer_.substr(0, head.size() + length);
        buffer_.erase(0, reply.size());
        if (!target_.accepts(std::string_view(reply).substr(head.size())))
            throw std::runtime_error("not the body: " + reply.substr(0, head.size() + 200));
        if (strcasecmp(headerOf(head, "connection").c_str(), "close") == 0) {
            ::close(fd_);
            connect();
            ++reconnects_;
        }
        return reply;
    }

    int reconnects() const { return reconnects_; }

private:
    void connect()
    {
        buffer_.clear();
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("connect failed");
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }

    void receive()
    {
        char chunk[4096];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0)
            throw std::runtime_error("the server ended the connection mid-reply");
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }

    // A header's value in `head`, by its name in lower case; empty if absent.
    static std::string headerOf(const std::string& head, std::string_view name)
    {
        std::size_t at = head.find("\r\n");
        while (at != std::string::npos && at + 2 < head.size()) {
            const std::size_t lineEnd = head.find("\r\n", at + 2);
            const std::string_view line(head.data() + at + 2, lineEnd - at - 2);
            const std::size_t colon = line.find(':');
            if (colon == name.size() && strncasecmp(line.data(), name.data(), colon) == 0) {
                std::string_view value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ')
                    value.remove_prefix(1);
                return std::string(value);
            }
            at = lineEnd;
        }
        return {};
    }

    int port_;
    Target target_;
    int fd_ = -1;
    std::string request_;
    std::string buffer_;
    int reconnects_ = 0;
};

// `requests` GETs shared over `connections` connections, each on a thread of
// its own (one on this thread); the connections the servers ended.
int sendGets(int port, Target target, int connections, int requests)
{
    std::vector<int> reconnects(static_cast<std::size_t>(connections));
    std::vector<std::string> failures(static_cast<std::size_t>(connections));
    auto client = [&](int index) {
        try {
            KeptAliveConnection connection(port, target);
            const int share = requests / connections + (index < requests % connections ? 1 : 0);
            for (int i = 0; i < share; ++i)
                connection.get();
            reconnects[static_cast<std::size_t>(index)] = connection.reconnects();
        } catch (const std::exception& error) {
            failures[static_cast<std::size_t>(index)] = error.what();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < connections; ++i)
        threads.emplace_back(client, i);
    client(0);
    for (auto& thread : threads)
        thread.join();
    for (const auto& failure : failures)
        if (!failure.empty())
            throw std::runtime_error(failure);
    int total = 0;
    for (int count : reconnects)
        total += count;
    return total;
}

// ---------------------------------------------------------------------------
// One timed run.

struct Options {
    int rounds = 5;
    int requests = 10000;
    int warmup = 1000;
    // The article list's, fewer: each costs the server many times a small GET.
    int listRequests = 2000;
    int listWarmup = 200;
    std::vector<int> connections{1, 8, 64};
    bool strace = false;
    bool perf = false;
};

struct RunFigures {
    double cpuSeconds = 0; // per kPer GETs
    double systemShare = 0;
    double wallSeconds = 0; // per kPer GETs
    int reconnects = 0;
};

// What a server leaves to do once its client has gone (closing the
// connections) belongs to the run; the server is idle again well within this.
constexpr double kSettleSeconds = 0.05;

// How many GETs a run of the server times, and how many warm it up first.
std::pair<int, int> countsOf(const ServerProcess& server, const Options& options)
{
    return server.door() == Door::List ? std::pair{options.listRequests, options.listWarmup}
                                       : std::pair{options.requests, options.warmup};
}

void warmUp(const ServerProcess& server, const Options& options, int connections)
{
    sendGets(server.port(), targetOf(server.door()), connections, countsOf(server, options).second);
    sleepSeconds(kSettleSeconds);
}

RunFigures timedRun(const ServerProcess& server, const Options& options, int connections)
{
    warmUp(server, options, connections);
    const int requests = countsOf(server, options).first;
    const Cpu before = server.cpu();
    const auto start = Clock::now();
    RunFigures figures;
    figures.reconnects = sendGets(server.port(), targetOf(server.door()), connections, requests);
    const double wall = secondsSince(start);
    sleepSeconds(kSettleSeconds);
    const Cpu after = server.cpu();
    const double scale = kPer / requests;
    figures.cpuSeconds = (after.seconds - before.seconds) * scale;
    figures.wallSeconds = wall * scale;
    const long user = after.userTicks - before.userTicks;
    const long system = after.systemTicks - before.systemTicks;
    figures.systemShare = user + system > 0 ? static_cast<double>(system) / static_cast<double>(user + system) : 0;
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string spread(const std::vector<double>& values, const char* pattern)
{
    auto text = [&](double value) {
        char out[32];
        std::snprintf(out, sizeof out, pattern, value);
        return std::string(out);
    };
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return text(median(values)) + " [" + text(*low) + " to " + text(*high) + "]";
}

// The medians of one count of connections, for the closing table.
struct Medians {
    int connections = 0;
    double door = 0, mhd = 0, list = 0, ratio = 0, share = 0;
};

Medians compare(ServerProcess& ours, ServerProcess& mhd, ServerProcess& list, const Options& options, int connections)
{
    std::printf("\n%d kept-alive connection%s, %d GETs a run after %d to warm up (the list %d after %d); "
                "figures per 10,000 GETs\n",
                connections, connections == 1 ? "" : "s", options.requests, options.warmup, options.listRequests,
                options.listWarmup);
    std::vector<double> ourCpu, mhdCpu, listCpu, ratio, share, ourWall, mhdWall, listWall;
    for (int round = 0; round < options.rounds; ++round) {
        // The door and libmicrohttpd each take their turn first in every other round.
        RunFigures door, peer;
        if (round % 2 == 0) {
            door = timedRun(ours, options, connections);
            peer = timedRun(mhd, options, connections);
        } else {
            peer = timedRun(mhd, options, connections);
            door = timedRun(ours, options, connections);
        }
        const RunFigures route = timedRun(list, options, connections);
        std::printf("round %d  door %.3f s CPU (%2.0f%% system) wall %.3f s, %d reconnects  |  "
                    "mhd %.3f s CPU (%2.0f%% system) wall %.3f s, %d reconnects  |  ratio %.2f  |  "
                    "list %.3f s CPU (%2.0f%% system) wall %.3f s\n",
                    round + 1, door.cpuSeconds, door.systemShare * 100, door.wallSeconds, door.reconnects,
                    peer.cpuSeconds, peer.systemShare * 100, peer.wallSeconds, peer.reconnects,
                    door.cpuSeconds / peer.cpuSeconds, route.cpuSeconds, route.systemShare * 100, route.wallSeconds);
        std::fflush(stdout);
        ourCpu.push_back(door.cpuSeconds);
        mhdCpu.push_back(peer.cpuSeconds);
        listCpu.push_back(route.cpuSeconds);
        ratio.push_back(door.cpuSeconds / peer.cpuSeconds);
        share.push_back(door.cpuSeconds / route.cpuSeconds);
        ourWall.push_back(door.wallSeconds);
        mhdWall.push_back(peer.wallSeconds);
        listWall.push_back(route.wallSeconds);
    }
    std::printf("summary, %d connection%s (median [range])\n", connections, connections == 1 ? "" : "s");
    std::printf("  server CPU  door %s s   mhd %s s   list %s s\n", spread(ourCpu, "%.3f").c_str(),
                spread(mhdCpu, "%.3f").c_str(), spread(listCpu, "%.3f").c_str());
    std::printf("  wall        door %s s   mhd %s s   list %s s\n", spread(ourWall, "%.3f").c_str(),
                spread(mhdWall, "%.3f").c_str(), spread(listWall, "%.3f").c_str());
    std::printf("  ratio door / mhd %s   (kept within %.2f)\n", spread(ratio, "%.2f").c_str(), kMostRatio);
    std::printf("  door / list      %s   (the door's whole cost beside a GET of the article list)\n",
                spread(share, "%.2f").c_str());
    return {connections, median(ourCpu), median(mhdCpu), median(listCpu), median(ratio), median(share)};
}

// One line a count of connections, in microseconds of server CPU per GET.
void printTable(const std::vector<Medians>& all)
{
    std::printf("\nserver CPU per GET, medians (us)\n");
    std::printf("  %11s  %8s  %8s  %8s  %10s  %9s\n", "connections", "door", "mhd", "door/mhd", "list", "door/list");
    const double us = 1e6 / kPer;
    for (const Medians& m : all)
        std::printf("  %11d  %8.1f  %8.1f  %8.2f%s  %10.1f  %9.3f\n", m.connections, m.door * us, m.mhd * us, m.ratio,
                    m.ratio > kMostRatio ? "!" : " ", m.list * us, m.share);
    std::printf("  (! marks a ratio past %.2f)\n", kMostRatio);
}

// ---------------------------------------------------------------------------
// A tool attached to a server for one run.

// Runs `argv` with its error output on a pipe; `ready` is a line of that
// output to wait for before the run starts (empty: wait a moment instead).
class AttachedTool {
public:
    AttachedTool(std::vector<std::string> argv, const std::string& ready)
    {
        int errors[2];
        if (::pipe(errors) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, errors[0]);
        std::vector<char*> args;
        for (auto& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        const int failed = ::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(errors[1]);
        if (failed != 0) {
            ::close(errors[0]);
            throw std::runtime_error(argv[0] + " cannot be run");
        }
        if (ready.empty()) {
            sleepSeconds(1);
        } else {
            std::string said;
            char chunk[256];
            ssize_t n;
            while (said.find(ready) == std::string::npos && (n = ::read(errors[0], chunk, sizeof chunk)) > 0)
                said.append(chunk, static_cast<std::size_t>(n));
            if (said.find(ready) == std::string::npos)
                throw std::runtime_error(argv[0] + " did not attach: " + said);
        }
        // The tool's later words to its error output are dropped.
        errors_ = errors[0];
    }
    ~AttachedTool()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(errors_);
    }
    AttachedTool(const AttachedTool&) = delete;
    AttachedTool& operator=(const AttachedTool&) = delete;

    // Lets the tool detach and write what it counted.
    void finish()
    {
        ::kill(pid_, SIGINT);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int errors_ = -1;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs one warmed-up run of the server's GETs on `connections` with `tool`
// attached to the server; what the tool wrote.
std::string underTool(const ServerProcess& server, const Options& options, int connections, bool strace)
{
    warmUp(server, options, connections);
    const std::string out = "/tmp/door_bench_" + std::string(nameOf(server.door())) + "_"
                            + std::to_string(::getpid()) + (strace ? ".strace" : ".perf");
    const std::string pid = std::to_string(server.pid());
    AttachedTool tool = strace ? AttachedTool({"strace", "-f", "-c", "-U", "calls,errors,name", "-S", "calls",
                                               "-p", pid, "-o", out},
                                              "attached")
                               : AttachedTool({"perf", "stat", "-p", pid, "-o", out, "-e",
                                               "task-clock,context-switches,cpu-migrations,page-faults,"
                                               "cycles,instructions"},
                                              "");
    sendGets(server.port(), targetOf(server.door()), connections, countsOf(server, options).first);
    sleepSeconds(kSettleSeconds);
    tool.finish();
    std::string written = readFile(out);
    ::unlink(out.c_str());
    return written;
}

// strace's summary (calls, errors, name) as calls per GET; the calls of
// every kind per GET.
double printCallsPerGet(const std::string& summary, int requests)
{
    double total = 0;
    std::istringstream lines(summary);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        if (fields.size() < 2 || fields.front().find_first_not_of("0123456789") != std::string::npos)
            continue;
        const double calls = std::atof(fields.front().c_str());
        // strace's own closing line adds up the others.
        if (fields.back() == "total")
            continue;
        total += calls / requests;
        const std::string errors = fields.size() == 3 ? ", " + fields[1] + " failed" : "";
        std::printf("  %-16s %6.2f a GET  (%s calls%s)\n", fields.back().c_str(), calls / requests,
                    fields.front().c_str(), errors.c_str());
    }
    std::printf("  %-16s %6.2f a GET\n", "all", total);
    return total;
}

void traceEach(std::vector<ServerProcess*> servers, const Options& options)
{
    std::vector<std::string> totals;
    for (int connections : options.connections) {
        std::string line = "  " + std::to_string(connections) + " connection" + (connections == 1 ? "" : "s") + ":";
        for (ServerProcess* server : servers) {
            const int requests = countsOf(*server, options).first;
            if (options.strace) {
                std::printf("\n%s: system calls per GET (strace -f -c), %d GETs on %d connection%s\n",
                            nameOf(server->door()), requests, connections, connections == 1 ? "" : "s");
                const double total = printCallsPerGet(underTool(*server, options, connections, true), requests);
                char figure[64];
                std::snprintf(figure, sizeof figure, "  %s %.2f", nameOf(server->door()), total);
                line += figure;
            }
            if (options.perf) {
                std::printf("\n%s: perf stat over %d GETs on %d connection%s\n", nameOf(server->door()), requests,
                            connections, connections == 1 ? "" : "s");
                std::fputs(underTool(*server, options, connections, false).c_str(), stdout);
            }
            std::fflush(stdout);
        }
        totals.push_back(line);
    }
    if (options.strace) {
        std::printf("\nsystem calls per GET, every kind\n");
        for (const auto& line : totals)
            std::printf("%s\n", line.c_str());
    }
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--requests" && hasValue) {
            options.requests = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--warmup" && hasValue) {
            options.warmup = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--list-requests" && hasValue) {
            options.listRequests = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--list-warmup" && hasValue) {
            options.listWarmup = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--connections" && hasValue) {
            options.connections.clear();
            std::istringstream list(argv[++i]);
            for (std::string count; std::getline(list, count, ',');)
                options.connections.push_back(std::max(1, std::atoi(count.c_str())));
        } else if (arg == "--strace") {
            options.strace = true;
        } else if (arg == "--perf") {
            options.perf = true;
        } else {
            std::fprintf(stderr,
                         "usage: door_bench [--rounds N] [--requests N] [--warmup N] [--list-requests N] "
                         "[--list-warmup N] [--connections 1,8,64] [--strace] [--perf]\n");
            std::exit(2);
        }
    }
    if (options.connections.empty())
        options.connections = {1};
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    try {
        // All fork here, while this process has one thread.
        ServerProcess ours(Door::Ours);
        ServerProcess mhd(Door::Mhd);
        ServerProcess list(Door::List);
        for (ServerProcess* server : {&ours, &mhd, &list}) {
            const std::string reply = KeptAliveConnection(server->port(), targetOf(server->door())).get();
            std::printf("%s answers %zu bytes: ", nameOf(server->door()), reply.size());
            // The list's head and the start of its body are enough to recognise it.
            for (char c : reply.substr(0, 400))
                std::fputs(c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c).c_str(), stdout);
            std::printf("%s\n", reply.size() > 400 ? "..." : "");
        }
        if (options.strace || options.perf) {
            traceEach({&ours, &mhd, &list}, options);
            return 0;
        }
        std::vector<Medians> medians;
        for (int connections : options.connections)
            medians.push_back(compare(ours, mhd, list, options, connections));
        printTable(medians);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "door_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
