#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "devserver/BoundedHttpServer.h"
#include "devserver/DevServer.h"
#include "devserver/RequestBody.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"
#include "tests/server/ServerTest.h"

using devserver::RequestBody;
using devserver::BoundedHttpServer;
using devserver::DevServer;
using platform::testing::getRequest;
using platform::testing::RawClient;
using platform::testing::slowed;
using platform::testing::statusOf;
using platform::testing::waitFor;

// Named, as the unity build puts this file beside others with helpers of the same names.
namespace stand_in_memory {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMiB = 1024 * 1024;

std::string postTo(const std::string& target, std::size_t declared, const std::string& more = "")
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(declared) + "\r\n"
           + more + "\r\n";
}

std::string post(std::size_t declared, const std::string& more = "")
{
    return postTo("/c", declared, more);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A small request of each kind the app sends, answered: a GET of /ping, and
// a POST of a form to /c.
void expectSmallRequestsAnswered(int port)
{
    RawClient ping(port);
    ASSERT_TRUE(ping.send(getRequest("/ping")));
    EXPECT_EQ(statusOf(ping.readReply(slowed(5))), "HTTP/1.1 200 OK");
    const std::string form(100 * 1024, 'f');
    RawClient poster(port);
    ASSERT_TRUE(poster.send(post(form.size()) + form));
    EXPECT_EQ(statusOf(poster.readReply(slowed(5))), "HTTP/1.1 200 OK");
}

class StandInMemoryTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        server.setReply("/ping", 200, "pong");
        server.handle("POST", "/c", [](const devserver::RecordedRequest& request) {
            return devserver::Reply{200, "posted " + std::to_string(request.body.size())};
        });
    }

    bool budgetUsedWithin(std::size_t most) const
    {
        return waitFor([&] { return server.bytesInFlight() <= most; }, 5);
    }

    bool diskUsedWithin(std::size_t most) const
    {
        return waitFor([&] { return server.bodyBytesOnDisk() <= most; }, 5);
    }

};

// A body holds of the disk what has come of it, never what its head
// declares, and of memory no more than its small part: clients that declare
// the largest bodies and send a little hold a little, and every one of them
// is let go on.
TEST_F(StandInMemoryTest, ABodyHoldsWhatHasComeNotWhatItsHeadDeclares)
{
    const std::size_t clients = BoundedHttpServer::kBodyBytesOnDisk / DevServer::kMaxBodyBytes + 2;
    const std::string sent(2 * kMiB, 'a');
    std::vector<std::unique_ptr<RawClient>> declaring;
    for (std::size_t i = 0; i < clients; ++i) {
        SCOPED_TRACE(i);
        declaring.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(declaring.back()->send(post(DevServer::kMaxBodyBytes, "Expect: 100-continue\r\n")));
        EXPECT_EQ(statusOf(declaring.back()->readReply(slowed(5))), "HTTP/1.1 100 Continue");
        ASSERT_TRUE(declaring.back()->send(sent));
    }
    // Each holds its 2 MiB on disk but what waits in memory, far from 128 MiB.
    EXPECT_TRUE(waitFor([&] { return server.bodyBytesOnDisk() >= clients * (sent.size() - RequestBody::kInMemoryBytes); }, 10))
        << server.bodyBytesOnDisk();
    EXPECT_LE(server.bodyBytesOnDisk(), clients * sent.size());
    EXPECT_EQ(server.bytesInFlight(), 0u);
    expectSmallRequestsAnswered(server.port());
    declaring.clear();
    EXPECT_TRUE(diskUsedWithin(0));
}

// Requests held in their handler, each until the test lets it go by its
// target: a held request holds its body, and the body its share of the disk,
// for as long as the test needs, however slowly the test runs.
class HeldRequests {
public:
    // On the server's thread: holds the request to `target` until it is let go.
    void hold(const std::string& target)
    {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.wait(lock, [&] { return allGone_ || std::erase(letGo_, target) > 0; });
        --held_;
    }
    std::size_t held() const
    {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void letGo(const std::string& target)
    {
        {
            std::lock_guard lock(mutex_);
            letGo_.push_back(target);
        }
        changed_.notify_all();
    }
    void letAllGo()
    {
        {
            std::lock_guard lock(mutex_);
            allGone_ = true;
        }
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t held_ = 0;
    std::vector<std::string> letGo_;
    bool allGone_ = false;
};

// With the disk's budget held by large bodies to its last byte, another large
// body is refused 503 as its bytes come, before it is whole, while a small
// request is answered as if no one else were there; once a large body goes,
// its share is taken again. The server is handed a budget of a few large
// bodies, so that the rule shows in a few MiB of the temporary folder.
TEST(StandInDiskBudgetTest, LargeBodiesShareTheDiskBudgetAndSmallRequestsAreNeverRefusedForIt)
{
    constexpr std::size_t kBody = kMiB;
    constexpr std::size_t kHolding = 4;
    constexpr std::size_t kBudget = kHolding * kBody;
    HeldRequests requests;
    BoundedHttpServer server(
        kBody,
        [&](devserver::WireRequest& request) {
            if (request.head.target.starts_with("/held/"))
                requests.hold(request.head.target);
            devserver::WireReply reply;
            reply.body = "took " + std::to_string(request.body.size());
            return reply;
        },
        {}, kBudget);
    // Before the server stops, which waits for the requests it answers, however the test ends.
    struct LettingAllGo {
        HeldRequests& requests;
        ~LettingAllGo() { requests.letAllGo(); }
    } lettingAllGo{requests};
    const int port = server.start("127.0.0.1", 0);
    ASSERT_GT(port, 0);

    // Every request is made before its client connects, so that a client says
    // its first byte as soon as it has connected, however long a large string
    // takes to make on a busy machine.
    const std::string body(kBody, 'a');
    std::vector<std::unique_ptr<RawClient>> holding;
    for (std::size_t i = 0; i < kHolding; ++i) {
        SCOPED_TRACE(i);
        const std::string request = postTo("/held/" + std::to_string(i), kBody) + body;
        holding.push_back(std::make_unique<RawClient>(port));
        ASSERT_TRUE(holding.back()->send(request));
        ASSERT_TRUE(waitFor([&] { return requests.held() == i + 1; }, 20)) << requests.held() << " held";
    }
    EXPECT_EQ(server.bodyBytesOnDisk(), kBudget);

    // One more, all but its last byte sent: a server that counted it only
    // once whole would wait for that byte.
    const std::string unended = post(kBody) + std::string(kBody - 1, 'r');
    RawClient refused(port);
    auto sending = std::async(std::launch::async, [&] { refused.send(unended); });
    const std::string refusal = refused.readReply(slowed(10));
    sending.get();
    EXPECT_EQ(statusOf(refusal), "HTTP/1.1 503 Service Unavailable");
    EXPECT_NE(refusal.find("\r\nConnection: close"), std::string::npos);
    EXPECT_EQ(server.bodyBytesOnDisk(), kBudget);

    expectSmallRequestsAnswered(port);

    // A body's share goes back before its reply goes out.
    requests.letGo("/held/0");
    EXPECT_EQ(statusOf(holding.front()->readReply(slowed(10))), "HTTP/1.1 200 OK");
    EXPECT_EQ(server.bodyBytesOnDisk(), kBudget - kBody);
    const std::string again = post(kBody) + std::string(kBody, 'b');
    RawClient another(port);
    ASSERT_TRUE(another.send(again));
    const std::string taken = another.readReply(slowed(10));
    EXPECT_EQ(statusOf(taken), "HTTP/1.1 200 OK");
    EXPECT_TRUE(taken.ends_with("took " + std::to_string(kBody))) << taken.substr(0, 200);
}

// Bytes the server keeps are sent from where they are kept: many clients that
// ask a large kept reply and read none of it hold neither the budget nor a
// thread, and a fresh request is answered at once.
TEST_F(StandInMemoryTest, KeptBytesAreSentSharedAndAReaderThatDoesNotReadHoldsNoThread)
{
    const auto picture = std::make_shared<const std::string>(8 * kMiB, 'p');
    server.handle("GET", "/picture", [picture](const devserver::RecordedRequest&) {
        devserver::Reply reply{200, "", "image/jpeg", {}};
        reply.kept = picture;
        return reply;
    });
    std::vector<std::unique_ptr<RawClient>> stalled;
    for (std::size_t i = 0; i < BoundedHttpServer::kMaxThreads + 12; ++i) {
        stalled.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(stalled.back()->send(getRequest("/picture")));
    }
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/picture") == stalled.size(); }, 10));
    EXPECT_EQ(server.bytesInFlight(), 0u);
    const auto start = Clock::now();
    RawClient fresh(server.port());
    ASSERT_TRUE(fresh.send(getRequest("/ping")));
    EXPECT_EQ(statusOf(fresh.readReply(slowed(8))), "HTTP/1.1 200 OK");
    // Before any stalled reply's own time runs out: a server whose threads
    // those readers held would answer it only once one of them gave up.
    EXPECT_LT(secondsSince(start), slowed(std::chrono::duration<double>(BoundedHttpServer::kWriteTime).count()));
    // The one that reads gets the whole picture.
    RawClient reader(server.port());
    ASSERT_TRUE(reader.send(getRequest("/picture")));
    const std::string reply = reader.readReply(slowed(10));
    EXPECT_EQ(reply.size() - reply.find("\r\n\r\n") - 4, picture->size());
}

// A reply made for one request, over what a small one holds, counts while it
// is sent, and is given back once it has gone.
TEST_F(StandInMemoryTest, AMadeReplyCountsWhileItIsSent)
{
    server.handle("GET", "/report", [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, std::string(32 * kMiB, 'r'), "text/plain", {}};
    });
    RawClient stalled(server.port());
    ASSERT_TRUE(stalled.send(getRequest("/report")));
    // More than the socket's buffers take at once, so the reply is still being sent.
    EXPECT_TRUE(waitFor([&] { return server.bytesInFlight() >= 32 * kMiB; }, 5));
    const std::string reply = stalled.readReply(slowed(10));
    EXPECT_EQ(statusOf(reply), "HTTP/1.1 200 OK");
    EXPECT_TRUE(budgetUsedWithin(0));
}

// A body's share of the disk is counted as its bytes come and given back
// once its request is answered and no longer kept, once: the next body on a
// kept-alive connection counts again from nothing, and what one connection
// gives back never takes what another connection's body holds.
TEST_F(StandInMemoryTest, EachBodyOnAKeptAliveConnectionCountsAndIsGivenBackOnce)
{
    constexpr std::size_t kDeclared = 4 * kMiB;
    const std::size_t share = kDeclared - RequestBody::kInMemoryBytes;
    // Another connection's body, whole but for its last byte, held throughout.
    RawClient other(server.port());
    ASSERT_TRUE(other.send(post(kDeclared) + std::string(kDeclared - 1, 'o')));
    ASSERT_TRUE(waitFor([&] { return server.bodyBytesOnDisk() >= share; }, 10));
    const std::size_t held = server.bodyBytesOnDisk();

    RawClient client(server.port());
    for (int body = 1; body <= 2; ++body) {
        SCOPED_TRACE("body " + std::to_string(body));
        ASSERT_TRUE(client.send(post(kDeclared) + std::string(kDeclared - 1, 'a')));
        EXPECT_TRUE(waitFor([&] { return server.bodyBytesOnDisk() >= held + share; }, 10))
            << server.bodyBytesOnDisk() << " on disk";
        ASSERT_TRUE(client.send("a"));
        EXPECT_EQ(statusOf(client.readReply(slowed(10))), "HTTP/1.1 200 OK");
        // The kept request holds its body until it is let go.
        EXPECT_EQ(server.bodyBytesOnDisk(), held + kDeclared);
        server.clearRequests();
        EXPECT_TRUE(waitFor([&] { return server.bodyBytesOnDisk() == held; }))
            << server.bodyBytesOnDisk() << " on disk, the other body holding " << held;
    }
    ASSERT_TRUE(other.send("o"));
    EXPECT_EQ(statusOf(other.readReply(slowed(10))), "HTTP/1.1 200 OK");
    server.clearRequests();
    EXPECT_TRUE(diskUsedWithin(0));
}

// A body that gets no file (the temporary folder gone) ends its own request,
// 503, and nothing else: a small request is still answered, and the server
// takes large bodies again once it has a folder.
TEST_F(StandInMemoryTest, ABodyThatGetsNoFileEndsOnlyItsRequest)
{
    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    const std::string missing = (std::filesystem::temp_directory_path() / "quelmora-no-such-folder").string();
    auto restore = [&] {
        if (saved)
            ::setenv("TMPDIR", saved->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    };
    ::setenv("TMPDIR", missing.c_str(), 1);
    RawClient large(server.port());
    auto sending = std::async(std::launch::async, [&] { large.send(post(2 * kMiB) + std::string(2 * kMiB, 'l')); });
    const std::string refused = large.readReply(slowed(10));
    sending.get();
    EXPECT_EQ(statusOf(refused), "HTTP/1.1 503 Service Unavailable");
    expectSmallRequestsAnswered(server.port());
    restore();
    RawClient again(server.port());
    auto sendingAgain = std::async(std::launch::async, [&] { again.send(post(2 * kMiB) + std::string(2 * kMiB, 'b')); });
    EXPECT_EQ(statusOf(again.readReply(slowed(10))), "HTTP/1.1 200 OK");
    sendingAgain.get();
}

// Starts threads for a server's answers until `allowed` have started (its
// pool's supervisor among them), and then fails as a process out of threads
// does.
BoundedHttpServer::ThreadStarter startingAtMost(std::size_t allowed)
{
    auto started = std::make_shared<std::atomic<std::size_t>>(0);
    return [started, allowed](std::function<void()> work) {
        if (++*started > allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    };
}

// A thread the process cannot start ends no process, and leaves no request
// unanswered. Every handler runs on the pool's threads, never on the loop's:
// with none running and none to start, a request is refused 503 at once;
// with the one thread held and no other to start, the next request is
// refused 503 once it has waited the pool's give-up time, while the loop
// reads on; and the server answers again once the held one is done.
TEST(StandInThreadsTest, AThreadThatCannotStartEndsNoRequest)
{
    const auto answered = [](devserver::WireRequest&) {
        devserver::WireReply reply;
        reply.body = "answered";
        return reply;
    };
    {
        SCOPED_TRACE("no thread can start");
        BoundedHttpServer server(1024, answered, startingAtMost(0));
        const int port = server.start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        for (const char* path : {"/first", "/again"}) {
            RawClient client(port);
            ASSERT_TRUE(client.send(getRequest(path)));
            EXPECT_EQ(statusOf(client.readReply(slowed(5))), "HTTP/1.1 503 Service Unavailable") << path;
        }
        server.stop();
    }
    {
        SCOPED_TRACE("one thread for a request can start, no more");
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<bool> held{false};
        BoundedHttpServer server(1024, [&](devserver::WireRequest& request) {
            if (request.head.target == "/gate") {
                held = true;
                std::unique_lock lock(mutex);
                opened.wait(lock, [&] { return open; });
            }
            return answered(request);
        }, startingAtMost(2));
        const int port = server.start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        RawClient first(port);
        ASSERT_TRUE(first.send(getRequest("/gate")));
        ASSERT_TRUE(waitFor([&] { return held.load(); }));
        RawClient second(port);
        ASSERT_TRUE(second.send(getRequest("/next")));
        EXPECT_EQ(statusOf(second.readReply(slowed(10))), "HTTP/1.1 503 Service Unavailable");
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
        EXPECT_EQ(statusOf(first.readReply(slowed(5))), "HTTP/1.1 200 OK");
        RawClient third(port);
        ASSERT_TRUE(third.send(getRequest("/again")));
        EXPECT_EQ(statusOf(third.readReply(slowed(5))), "HTTP/1.1 200 OK");
        server.stop();
    }
}

// A process forked from this one, that tells this one what it found through
// a pipe, a number at a time, and waits for its word to go on. The parent
// holds only its own ends of the pipes, so that a child that ends early (an
// exit, a crash, a sanitizer that refuses to fork a process with threads)
// ends the parent's wait with it, and the test fails naming how it ended
// instead of hanging until its time-out.
// ThreadSanitizer starts no thread in a process forked from one with threads
// (it ends the child with status 66), and a server's process needs threads.
#if defined(__SANITIZE_THREAD__) || QUELMORA_HAS_FEATURE(thread_sanitizer)
constexpr bool kForkedServersRun = false;
#else
constexpr bool kForkedServersRun = true;
#endif

class ForkedChild {
public:
    // Runs `work` in the child, which then exits 0.
    explicit ForkedChild(const std::function<void(ForkedChild&)>& work)
    {
        if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            closeEnd(toParent_[0]);
            closeEnd(toChild_[1]);
            work(*this);
            ::_exit(0);
        }
        closeEnd(toParent_[1]);
        closeEnd(toChild_[0]);
    }
    ~ForkedChild()
    {
        for (int* end : {&toParent_[0], &toParent_[1], &toChild_[0], &toChild_[1]})
            closeEnd(*end);
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ended();
        }
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    bool started() const { return pid_ > 0; }

    // In the child.
    void report(long value)
    {
        [[maybe_unused]] auto written = ::write(toParent_[1], &value, sizeof value);
    }
    void awaitParent()
    {
        char word;
        [[maybe_unused]] auto got = ::read(toChild_[0], &word, 1);
    }

    // In the parent: the child's next number, or nothing once it has ended.
    std::optional<long> awaitReport()
    {
        long value = 0;
        if (::read(toParent_[0], &value, sizeof value) != sizeof value)
            return std::nullopt;
        return value;
    }
    void letGo()
    {
        const char word = 1;
        [[maybe_unused]] auto written = ::write(toChild_[1], &word, 1);
    }
    // How the child ended, once it has: "exited with 0", "killed by signal 11".
    std::string ended()
    {
        if (!status_) {
            int status = 0;
            if (::waitpid(pid_, &status, 0) != pid_)
                return "not waited for";
            status_ = status;
        }
        if (WIFEXITED(*status_))
            return "exited with " + std::to_string(WEXITSTATUS(*status_));
        if (WIFSIGNALED(*status_))
            return "killed by signal " + std::to_string(WTERMSIG(*status_));
        return "ended with status " + std::to_string(*status_);
    }

private:
    static void closeEnd(int& end)
    {
        if (end >= 0)
            ::close(end);
        end = -1;
    }

    pid_t pid_ = -1;
    int toParent_[2] = {-1, -1};
    int toChild_[2] = {-1, -1};
    std::optional<int> status_;
};

BoundedHttpServer::Handler pong()
{
    return [](devserver::WireRequest&) {
        devserver::WireReply reply;
        reply.body = "pong";
        return reply;
    };
}

// A server's process held to `limit` descriptors, its hard limit lowered too
// so that nothing can raise it: it reports its port and its bound, waits for
// the parent's word, then does `then` and ends.
std::function<void(ForkedChild&)> serverUnderLimit(rlim_t limit, std::function<void(ForkedChild&)> then = {})
{
    return [limit, then](ForkedChild& self) {
        rlimit both{limit, limit};
        if (::setrlimit(RLIMIT_NOFILE, &both) != 0)
            ::_exit(2);
        BoundedHttpServer server(1024, pong());
        self.report(server.start("127.0.0.1", 0));
        self.report(static_cast<long>(server.maxConnections()));
        self.awaitParent();
        if (then)
            then(self);
        ::_exit(0);
    };
}

// The server keeps a share of the process's descriptors for the rest of the
// process: under a low descriptor limit it holds fewer connections, an idle
// one gives way to a new one, and the process can still open its files.
TEST(StandInDescriptorsTest, TheConnectionBoundLeavesTheProcessDescriptorsOfItsOwn)
{
    if (!kForkedServersRun)
        GTEST_SKIP() << "a forked process starts no thread under ThreadSanitizer";
    constexpr rlim_t kLimit = 256;
    constexpr int kClients = 300;
    ForkedChild child(serverUnderLimit(kLimit, [](ForkedChild& self) {
        // The rest of the process opens files with the clients all there.
        std::vector<int> files;
        for (int i = 0; i < 32; ++i)
            files.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        long opened = 0;
        for (int fd : files)
            opened += fd >= 0 ? 1 : 0;
        self.report(opened);
        self.awaitParent();
    }));
    ASSERT_TRUE(child.started());
    const auto port = child.awaitReport();
    const auto bound = child.awaitReport();
    ASSERT_TRUE(port && bound) << "the server's process " << child.ended();
    ASSERT_GT(*port, 0);
    EXPECT_GT(*bound, 0);
    EXPECT_LE(*bound + 64, static_cast<long>(kLimit));
    // More clients than the bound, one after another, each left idle after its reply.
    std::vector<std::unique_ptr<RawClient>> idle;
    int answered = 0;
    for (int i = 0; i < kClients; ++i) {
        idle.push_back(std::make_unique<RawClient>(static_cast<int>(*port)));
        if (idle.back()->send(getRequest("/ping")) && statusOf(idle.back()->readReply(slowed(5))) == "HTTP/1.1 200 OK")
            ++answered;
    }
    EXPECT_EQ(answered, kClients);
    child.letGo();
    const auto opened = child.awaitReport();
    ASSERT_TRUE(opened) << "the server's process " << child.ended();
    EXPECT_EQ(*opened, 32);
    child.letGo();
    EXPECT_EQ(child.ended(), "exited with 0");
}

// Under a soft descriptor limit below what the server needs and a hard one
// above it, as a plain login has, the server raises the soft limit and holds
// all its connections.
TEST(StandInDescriptorsTest, TheSoftLimitIsRaisedTowardTheHardOneForTheConnections)
{
    if (!kForkedServersRun)
        GTEST_SKIP() << "a forked process starts no thread under ThreadSanitizer";
    constexpr rlim_t kSoft = 1024;
    constexpr rlim_t kHard = 4096;
    rlimit now{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &now), 0);
    if (now.rlim_max != RLIM_INFINITY && now.rlim_max < kHard)
        GTEST_SKIP() << "this process may not have " << kHard << " descriptors";
    ForkedChild child([](ForkedChild& self) {
        rlimit limit{kSoft, kHard};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(2);
        BoundedHttpServer server(1024, pong());
        self.report(server.start("127.0.0.1", 0));
        self.report(static_cast<long>(server.maxConnections()));
        rlimit raised{};
        ::getrlimit(RLIMIT_NOFILE, &raised);
        self.report(static_cast<long>(raised.rlim_cur));
        server.stop();
    });
    ASSERT_TRUE(child.started());
    const auto port = child.awaitReport();
    const auto bound = child.awaitReport();
    const auto soft = child.awaitReport();
    ASSERT_TRUE(port && bound && soft) << "the server's process " << child.ended();
    EXPECT_GT(*port, 0);
    EXPECT_EQ(*bound, static_cast<long>(BoundedHttpServer::kMaxConnections));
    EXPECT_GT(*soft, static_cast<long>(kSoft));
    EXPECT_LE(*soft, static_cast<long>(kHard));
    EXPECT_EQ(child.ended(), "exited with 0");
}

// At the bound, a connection that turns idle gives way to a new client at
// once: the listener is read again as soon as one waits for a byte, not only
// once one closes (here the bound's connections are all in mid-head, and
// would close only at their head's time).
TEST(StandInDescriptorsTest, AtTheBoundAConnectionThatTurnsIdleGivesWayAtOnce)
{
    if (!kForkedServersRun)
        GTEST_SKIP() << "a forked process starts no thread under ThreadSanitizer";
    constexpr rlim_t kLimit = 128;
    ForkedChild child(serverUnderLimit(kLimit));
    ASSERT_TRUE(child.started());
    const auto port = child.awaitReport();
    const auto bound = child.awaitReport();
    ASSERT_TRUE(port && bound) << "the server's process " << child.ended();
    ASSERT_GT(*port, 0);
    // Every connection the bound holds has begun its head, so none waits for a byte.
    const auto started = Clock::now();
    std::vector<std::unique_ptr<RawClient>> busy;
    for (long i = 0; i < *bound; ++i) {
        busy.push_back(std::make_unique<RawClient>(static_cast<int>(*port)));
        ASSERT_TRUE(busy.back()->send("GET /ping HTTP/1.1\r\n"));
    }
    // One more waits in the backlog; then one of the bound ends its head, is
    // answered, and waits for its next request.
    RawClient fresh(static_cast<int>(*port));
    ASSERT_TRUE(fresh.send(getRequest("/ping")));
    ASSERT_TRUE(busy.front()->send("Host: 127.0.0.1\r\n\r\n"));
    EXPECT_EQ(statusOf(busy.front()->readReply(slowed(5))), "HTTP/1.1 200 OK");
    const std::string reply = fresh.readReply(slowed(5));
    const auto answered = Clock::now();
    EXPECT_EQ(statusOf(reply), "HTTP/1.1 200 OK");
    // Before any of the bound could have closed at its head's time: the idle
    // one gave way, nothing else did.
    if (started + BoundedHttpServer::kHeadTime - std::chrono::milliseconds(500) > answered) {
        EXPECT_TRUE(busy.front()->closedWithin(slowed(2)));
    } else {
        ADD_FAILURE() << "the fresh client was answered only after the bound's heads ran out of time";
    }
    child.letGo();
    EXPECT_EQ(child.ended(), "exited with 0");
}

// A connection that ends gives its place back to the bound, whichever side
// ends it: far more clients than the bound, one after another, each closing
// once answered, are each answered, though none is left waiting for a byte
// to give way to the next.
TEST(StandInDescriptorsTest, AClosedConnectionGivesItsPlaceBackToTheBound)
{
    if (!kForkedServersRun)
        GTEST_SKIP() << "a forked process starts no thread under ThreadSanitizer";
    constexpr rlim_t kLimit = 128;
    struct Case {
        const char* name;
        std::string request;
        bool doorCloses;
    };
    const Case cases[] = {
        {"the client closes", getRequest("/ping"), false},
        {"the door closes after its reply", "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForkedChild child(serverUnderLimit(kLimit));
        ASSERT_TRUE(child.started());
        const auto port = child.awaitReport();
        const auto bound = child.awaitReport();
        ASSERT_TRUE(port && bound) << "the server's process " << child.ended();
        ASSERT_GT(*port, 0);
        const long clients = 3 * *bound;
        long answered = 0;
        for (; answered < clients; ++answered) {
            RawClient client(static_cast<int>(*port));
            if (!client.send(c.request) || statusOf(client.readReply(slowed(5))) != "HTTP/1.1 200 OK")
                break;
            if (c.doorCloses) {
                EXPECT_TRUE(client.closedWithin(slowed(5)));
            }
        }
        EXPECT_EQ(answered, clients) << "with a bound of " << *bound;
        child.letGo();
        EXPECT_EQ(child.ended(), "exited with 0");
    }
}

// Descriptors given back at once to a process that had none: one for the
// client waiting in the backlog, two for whatever answering it needs (a
// sanitizer checks a type's first use through a pipe of its own).
constexpr int kComingBack = 3;

// A server's process that runs out of descriptors before its bound: it
// reports its port, takes every descriptor left at the parent's first word
// and reports how many, gives kComingBack files back at the second word when
// `closingFiles`, and at the third gives them all back and stops.
std::function<void(ForkedChild&)> serverOutOfDescriptors(rlim_t limit, bool closingFiles)
{
    return [limit, closingFiles](ForkedChild& self) {
        rlimit both{limit, limit};
        if (::setrlimit(RLIMIT_NOFILE, &both) != 0)
            ::_exit(2);
        BoundedHttpServer server(1024, pong());
        self.report(server.start("127.0.0.1", 0));
        self.awaitParent();
        std::vector<int> files;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            files.push_back(fd);
        self.report(errno == EMFILE ? static_cast<long>(files.size()) : -1);
        self.awaitParent();
        for (int i = 0; closingFiles && i < kComingBack && !files.empty(); ++i) {
            ::close(files.back());
            files.pop_back();
        }
        self.awaitParent();
        for (int fd : files)
            ::close(fd);
        server.stop();
        ::_exit(0);
    };
}

// A listener paused for want of descriptors (every one of the process's
// taken, and none of the door's connections waiting for a byte, to give way)
// is read again once some come back: a client waiting in the backlog
// meanwhile is answered, whether the rest of the process gives them back,
// which the door's loop hears nothing of, or connections of the door end.
TEST(StandInDescriptorsTest, AListenerPausedForWantOfDescriptorsIsReadAgainWhenTheyComeBack)
{
    if (!kForkedServersRun)
        GTEST_SKIP() << "a forked process starts no thread under ThreadSanitizer";
    struct Case {
        const char* name;
        bool closingFiles;
    };
    const Case cases[] = {
        {"files of the process close", true},
        {"connections of the door end", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForkedChild child(serverOutOfDescriptors(128, c.closingFiles));
        ASSERT_TRUE(child.started());
        const auto port = child.awaitReport();
        ASSERT_TRUE(port) << "the server's process " << child.ended();
        ASSERT_GT(*port, 0);
        // Connections told to send their bodies, which wait for no byte, so
        // none gives way to a new one.
        std::vector<std::unique_ptr<RawClient>> busy;
        for (int i = 0; !c.closingFiles && i < kComingBack; ++i) {
            busy.push_back(std::make_unique<RawClient>(static_cast<int>(*port)));
            ASSERT_TRUE(busy.back()->send(post(100, "Expect: 100-continue\r\n")));
            ASSERT_EQ(busy.back()->readReply(slowed(5)), "HTTP/1.1 100 Continue\r\n\r\n");
        }
        child.letGo();
        const auto files = child.awaitReport();
        ASSERT_TRUE(files) << "the server's process " << child.ended();
        ASSERT_GT(*files, kComingBack) << "the process did not run out of descriptors";

        RawClient waiting(static_cast<int>(*port));
        ASSERT_TRUE(waiting.send(getRequest("/ping")));
        // Long enough for the door to have met the want of a descriptor.
        // Nothing is answered meanwhile, unless the busy connections' bodies
        // ran out of time first (a slow run) and gave theirs back themselves.
        std::string reply = waiting.readReply(0.3);
        busy.clear();
        child.letGo();
        if (reply.empty())
            reply = waiting.readReply(slowed(3));
        EXPECT_TRUE(reply.ends_with("pong")) << "[" << reply << "]";
        child.letGo();
        EXPECT_EQ(child.ended(), "exited with 0");
    }
}

} // namespace stand_in_memory
