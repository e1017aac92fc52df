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
using platform::testing::RawClient;
using platform::testing::slowed;
using platform::testing::waitFor;

// Named, as the unity build puts this file beside others with helpers of the same names.
namespace stand_in_memory {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMiB = 1024 * 1024;

std::string get(const std::string& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string post(std::size_t declared, const std::string& more = "")
{
    return "POST /c HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(declared) + "\r\n" + more
           + "\r\n";
}

std::string statusOf(const std::string& reply)
{
    return reply.substr(0, reply.find("\r\n"));
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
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

    // A small request of each kind the app sends: a GET, and a POST with a form.
    void expectSmallRequestsAnswered()
    {
        RawClient ping(server.port());
        ASSERT_TRUE(ping.send(get("/ping")));
        EXPECT_EQ(statusOf(ping.readReply(slowed(5))), "HTTP/1.1 200 OK");
        const std::string form(100 * 1024, 'f');
        RawClient poster(server.port());
        ASSERT_TRUE(poster.send(post(form.size()) + form));
        EXPECT_EQ(statusOf(poster.readReply(slowed(5))), "HTTP/1.1 200 OK");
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
    expectSmallRequestsAnswered();
    declaring.clear();
    EXPECT_TRUE(diskUsedWithin(0));
}

// Bodies kept coming a piece at a time, faster than the least rate, and
// never ended: each holds its share of the budget for as long as the test
// needs, as a body that stops no longer may.
class BodiesKeptComing {
public:
    BodiesKeptComing()
        : feeder_([this] { feed(); })
    {
    }
    ~BodiesKeptComing()
    {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        feeder_.join();
    }
    BodiesKeptComing(const BodiesKeptComing&) = delete;
    BodiesKeptComing& operator=(const BodiesKeptComing&) = delete;

    // `spare` is what is left of the body but its last byte.
    void add(std::shared_ptr<RawClient> client, std::size_t spare)
    {
        std::lock_guard lock(mutex_);
        bodies_.push_back({std::move(client), spare});
    }
    void remove(const std::shared_ptr<RawClient>& client)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(bodies_, [&](const Body& body) { return body.client == client; });
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    struct Body {
        std::shared_ptr<RawClient> client;
        std::size_t spare;
    };

    void feed()
    {
        const std::string piece(kPiece, 'k');
        std::unique_lock lock(mutex_);
        while (!stopped_) {
            // 64 KiB every 200 ms: 320 KiB/s, past the least rate.
            for (Body& body : bodies_) {
                if (body.spare < kPiece)
                    continue;
                body.client->send(piece);
                body.spare -= kPiece;
            }
            wake_.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopped_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Body> bodies_;
    bool stopped_ = false;
    std::thread feeder_;
};

// With the disk's budget really held by large bodies to its last byte,
// another large one is refused 503 as its bytes come, while a small request
// is answered as if no one else were there; once a large body goes, its
// share is taken again.
TEST_F(StandInMemoryTest, LargeBodiesShareTheDiskBudgetAndSmallRequestsAreNeverRefusedForIt)
{
    const std::size_t total = BoundedHttpServer::kBodyBytesOnDisk;
    // Bodies of the largest size, all of it sent at once but a spare part
    // kept coming, never whole, so that each holds its share for as long as
    // the test needs; the one the disk's budget cannot hold is refused as its
    // bytes come.
    constexpr std::size_t kSpare = 8 * kMiB;
    const std::string sent(DevServer::kMaxBodyBytes - 1 - kSpare, 'a');
    BodiesKeptComing coming;
    std::vector<std::shared_ptr<RawClient>> holding;
    std::string refused;
    while (refused.empty() && holding.size() <= total / sent.size()) {
        const std::size_t before = server.bodyBytesOnDisk();
        auto client = std::make_shared<RawClient>(server.port());
        auto sending = std::async(std::launch::async, [&] { return client->send(post(DevServer::kMaxBodyBytes) + sent); });
        if (before + sent.size() > total) {
            refused = client->readReply(slowed(20));
            sending.get();
            break;
        }
        ASSERT_TRUE(sending.get());
        coming.add(client, kSpare);
        holding.push_back(client);
        ASSERT_TRUE(waitFor([&] { return server.bodyBytesOnDisk() >= before + sent.size() - RequestBody::kInMemoryBytes; }, 20))
            << server.bodyBytesOnDisk() << " counted, " << before << " before";
    }
    EXPECT_EQ(holding.size(), total / sent.size());
    EXPECT_EQ(statusOf(refused), "HTTP/1.1 503 Service Unavailable");
    EXPECT_NE(refused.find("\r\nConnection: close"), std::string::npos);
    EXPECT_LE(server.bodyBytesOnDisk(), total);

    expectSmallRequestsAnswered();

    coming.remove(holding.front());
    holding.erase(holding.begin());
    RawClient again(server.port());
    auto sendingAgain = std::async(std::launch::async, [&] { again.send(post(8 * kMiB) + std::string(8 * kMiB, 'b')); });
    EXPECT_EQ(statusOf(again.readReply(slowed(20))), "HTTP/1.1 200 OK");
    sendingAgain.get();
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
        ASSERT_TRUE(stalled.back()->send(get("/picture")));
    }
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/picture") == stalled.size(); }, 10));
    EXPECT_EQ(server.bytesInFlight(), 0u);
    const auto start = Clock::now();
    RawClient fresh(server.port());
    ASSERT_TRUE(fresh.send(get("/ping")));
    EXPECT_EQ(statusOf(fresh.readReply(slowed(8))), "HTTP/1.1 200 OK");
    // Before any stalled reply's own time runs out: a server whose threads
    // those readers held would answer it only once one of them gave up.
    EXPECT_LT(secondsSince(start), slowed(std::chrono::duration<double>(BoundedHttpServer::kWriteTime).count()));
    // The one that reads gets the whole picture.
    RawClient reader(server.port());
    ASSERT_TRUE(reader.send(get("/picture")));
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
    ASSERT_TRUE(stalled.send(get("/report")));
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
    expectSmallRequestsAnswered();
    restore();
    RawClient again(server.port());
    auto sendingAgain = std::async(std::launch::async, [&] { again.send(post(2 * kMiB) + std::string(2 * kMiB, 'b')); });
    EXPECT_EQ(statusOf(again.readReply(slowed(10))), "HTTP/1.1 200 OK");
    sendingAgain.get();
}

// Starts threads for a server's answers until `allowed` have started, and
// then fails as a process out of threads does.
BoundedHttpServer::ThreadStarter startingAtMost(std::size_t allowed)
{
    auto started = std::make_shared<std::atomic<std::size_t>>(0);
    return [started, allowed](std::function<void()> work) {
        if (++*started > allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    };
}

// A thread the process cannot start ends no process, nor any request: the
// loop answers a request itself, and while a request holds it, another
// thread takes the loop on if one can start; with none, the next request
// waits for the held one, and is answered all the same.
TEST(StandInThreadsTest, AThreadThatCannotStartEndsNoRequest)
{
    struct Case {
        const char* name;
        std::size_t threads;
        // Whether the next request is answered while the first is held.
        bool answeredMeanwhile;
    };
    const Case cases[] = {
        {"no thread can start", 0, false},
        {"one thread can start, no more", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
            devserver::WireReply reply;
            reply.body = "answered";
            return reply;
        }, startingAtMost(c.threads));
        const int port = server.start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        RawClient first(port);
        ASSERT_TRUE(first.send(get("/gate")));
        ASSERT_TRUE(waitFor([&] { return held.load(); }));
        RawClient second(port);
        ASSERT_TRUE(second.send(get("/next")));
        std::string next;
        if (c.answeredMeanwhile)
            next = second.readReply(slowed(5));
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
        EXPECT_EQ(statusOf(first.readReply(slowed(5))), "HTTP/1.1 200 OK");
        if (!c.answeredMeanwhile)
            next = second.readReply(slowed(5));
        EXPECT_EQ(statusOf(next), "HTTP/1.1 200 OK");
        // And the server goes on.
        RawClient third(port);
        ASSERT_TRUE(third.send(get("/again")));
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
        if (idle.back()->send(get("/ping")) && statusOf(idle.back()->readReply(slowed(5))) == "HTTP/1.1 200 OK")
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
    ASSERT_TRUE(fresh.send(get("/ping")));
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
        {"the client closes", get("/ping"), false},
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
        ASSERT_TRUE(waiting.send(get("/ping")));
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
