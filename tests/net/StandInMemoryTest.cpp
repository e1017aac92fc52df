#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "devserver/BodyMemory.h"
#include "devserver/BoundedHttpServer.h"
#include "devserver/DevServer.h"
#include "platform/testing/Wait.h"
#include "tests/server/RawClient.h"
#include "tests/server/ServerTest.h"

using devserver::BodyMemory;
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

// A body holds of the budget what has come of it, never what its head
// declares: clients that declare the largest bodies and send a little hold
// a little, and every one of them is let go on.
TEST_F(StandInMemoryTest, ABodyHoldsWhatHasComeNotWhatItsHeadDeclares)
{
    const std::size_t clients = BoundedHttpServer::kBytesInFlight / DevServer::kMaxBodyBytes + 2;
    const std::string sent(2 * kMiB, 'a');
    std::vector<std::unique_ptr<RawClient>> declaring;
    for (std::size_t i = 0; i < clients; ++i) {
        SCOPED_TRACE(i);
        declaring.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(declaring.back()->send(post(DevServer::kMaxBodyBytes, "Expect: 100-continue\r\n")));
        EXPECT_EQ(statusOf(declaring.back()->readReply(slowed(5))), "HTTP/1.1 100 Continue");
        ASSERT_TRUE(declaring.back()->send(sent));
    }
    // Each holds its 2 MiB and the room grown ahead of them, far from 40 MiB.
    EXPECT_TRUE(waitFor([&] { return server.bytesInFlight() > 0; }, 5));
    EXPECT_LE(server.bytesInFlight(), clients * 4 * kMiB);
    expectSmallRequestsAnswered();
    declaring.clear();
    EXPECT_TRUE(budgetUsedWithin(0));
}

// With the budget really held by large bodies to its last byte, another
// large one is refused 503 as its bytes come, while a small request is
// answered as if no one else were there; once a large body goes, its share
// is taken again.
TEST_F(StandInMemoryTest, LargeBodiesShareTheBudgetAndSmallRequestsAreNeverRefusedForIt)
{
    const std::size_t total = BoundedHttpServer::kBytesInFlight;
    // Whole but for their last byte, so each holds its body for as long as the
    // test needs: bodies of the largest size while they fit, then one that
    // takes what is left.
    std::vector<std::unique_ptr<RawClient>> holding;
    auto hold = [&](std::size_t declared) {
        const std::size_t before = server.bytesInFlight();
        holding.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(holding.back()->send(post(declared) + std::string(declared - 1, 'a')));
        ASSERT_TRUE(waitFor([&] { return server.bytesInFlight() >= before + declared - BodyMemory::kFreeBytes; }, 10));
    };
    while (server.bytesInFlight() + DevServer::kMaxBodyBytes - BodyMemory::kFreeBytes <= total)
        hold(DevServer::kMaxBodyBytes);
    hold(total - server.bytesInFlight() + BodyMemory::kFreeBytes);
    ASSERT_EQ(server.bytesInFlight(), total);

    RawClient over(server.port());
    auto sending = std::async(std::launch::async, [&] { over.send(post(8 * kMiB) + std::string(8 * kMiB, 'o')); });
    const std::string refused = over.readReply(slowed(20));
    sending.get();
    EXPECT_EQ(statusOf(refused), "HTTP/1.1 503 Service Unavailable");
    EXPECT_NE(refused.find("\r\nConnection: close"), std::string::npos);

    expectSmallRequestsAnswered();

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

// A thread the process cannot start ends no process: a request waits for a
// thread already running, and with none, that one request is refused 503.
TEST(StandInThreadsTest, AThreadThatCannotStartEndsOneRequestAtMost)
{
    struct Case {
        const char* name;
        std::size_t threads;
        const char* status;
    };
    const Case cases[] = {
        {"no thread can start", 0, "HTTP/1.1 503 Service Unavailable"},
        {"one thread runs, no more can start", 1, "HTTP/1.1 200 OK"},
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
        // The one thread, if any, is held by the first request; the second waits for it.
        RawClient first(port);
        ASSERT_TRUE(first.send(get("/gate")));
        RawClient second(port);
        ASSERT_TRUE(second.send(get("/next")));
        if (c.threads > 0)
            EXPECT_TRUE(waitFor([&] { return held.load(); }));
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
        EXPECT_EQ(statusOf(first.readReply(slowed(5))), c.status);
        EXPECT_EQ(statusOf(second.readReply(slowed(5))), c.status);
        // And the server goes on.
        RawClient third(port);
        ASSERT_TRUE(third.send(get("/again")));
        EXPECT_EQ(statusOf(third.readReply(slowed(5))), c.status);
        server.stop();
    }
}

// Writes `value` whole to a pipe, as the forked server below reports.
void report(int fd, long value)
{
    [[maybe_unused]] auto written = ::write(fd, &value, sizeof value);
}

long awaitReport(int fd)
{
    long value = -1;
    return ::read(fd, &value, sizeof value) == sizeof value ? value : -1;
}

// The server keeps a share of the process's descriptors for the rest of the
// process: under a low descriptor limit it holds fewer connections, an idle
// one gives way to a new one, and the process can still open its files.
TEST(StandInDescriptorsTest, TheConnectionBoundLeavesTheProcessDescriptorsOfItsOwn)
{
    constexpr rlim_t kLimit = 256;
    constexpr int kClients = 300;
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The server's process, its hard limit lowered too, so that nothing can raise it.
        rlimit limit{kLimit, kLimit};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(2);
        BoundedHttpServer server(1024, [](devserver::WireRequest&) {
            devserver::WireReply reply;
            reply.body = "pong";
            return reply;
        });
        report(toParent[1], server.start("127.0.0.1", 0));
        report(toParent[1], static_cast<long>(server.maxConnections()));
        awaitReport(toChild[0]);
        // The rest of the process opens files with the clients all there.
        std::vector<int> files;
        for (int i = 0; i < 32; ++i)
            files.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        long opened = 0;
        for (int fd : files)
            opened += fd >= 0 ? 1 : 0;
        report(toParent[1], opened);
        awaitReport(toChild[0]);
        ::_exit(0);
    }
    const long port = awaitReport(toParent[0]);
    const long bound = awaitReport(toParent[0]);
    ASSERT_GT(port, 0);
    EXPECT_GT(bound, 0);
    EXPECT_LE(bound + 64, static_cast<long>(kLimit));
    // More clients than the bound, one after another, each left idle after its reply.
    std::vector<std::unique_ptr<RawClient>> idle;
    int answered = 0;
    for (int i = 0; i < kClients; ++i) {
        idle.push_back(std::make_unique<RawClient>(static_cast<int>(port)));
        if (idle.back()->send(get("/ping")) && statusOf(idle.back()->readReply(slowed(5))) == "HTTP/1.1 200 OK")
            ++answered;
    }
    EXPECT_EQ(answered, kClients);
    report(toChild[1], 1);
    EXPECT_EQ(awaitReport(toParent[0]), 32);
    report(toChild[1], 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}

} // namespace stand_in_memory
