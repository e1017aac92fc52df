/*
 * Tests FormRequest against local test servers, through the whole path from building a request to
 * its callbacks. Each test sets what a server answers (replies, delays, redirects, floods, dropped
 * or lost answers), creates a request with FormRequest::create, configures it, and runs it through
 * perform or one of the start methods. It then checks three things: which callback ran, the
 * request's status, body and error, and what the server recorded. Global hooks in NetSettings
 * (time-out scale, reply rule, redirect rule maker, certificate file) are set inside the tests
 * that need them. FormRequestStartTest runs its cases once with a blocking start and once with an
 * asynchronous start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Url.h"
#include "tests/server/IdleConnections.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/TempHome.h"
#include "platform/testing/Wait.h"
#include "tests/net/TlsStandIn.h"

using namespace platform;
using platform::testing::slowed;
using platform::testing::waitFor;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// Chooses which start method perform calls; as the parameter of FormRequestStartTest, it makes
// each TEST_P run once per value.
enum class Start { Blocking, Asynchronous };

// Gives each instantiated case a readable suffix, Blocking or Asynchronous, in place of the
// parameter's index.
std::string startName(const ::testing::TestParamInfo<Start>& info)
{
    return info.param == Start::Blocking ? "Blocking" : "Asynchronous";
}

// Copies the string one char per byte, embedded NULs included, since std::string keeps its own
// length; used for addData uploads and for comparing raw response data.
std::vector<uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Tests use the `server` and `url` that this fixture gets from ServerTest.
class FormRequestTest : public platform::testing::ServerTest {
protected:
    // Tally of the two callbacks; total lets a test check that exactly one of them ran, and only
    // once.
    struct Calls {
        int finished = 0;
        int failed = 0;
        int total() const { return finished + failed; }
    };

    // Counts the request's callbacks into `calls`, which outlives the request.
    static void count(FormRequest& request, const std::shared_ptr<Calls>& calls)
    {
        // Each lambda holds its own copy of the shared_ptr, so the counters live as long as the
        // callbacks do, even after the test's own handle is gone.
        request.onFinished = [calls](FormRequest&) { ++calls->finished; };
        request.onFailed = [calls](FormRequest&) { ++calls->failed; };
    }

    // Runs the request to its end and answers how its callbacks were called.
    Calls perform(const std::shared_ptr<FormRequest>& request, Start start = Start::Asynchronous)
    {
        // Shared, so the callbacks that count into it never outlive it.
        auto calls = std::make_shared<Calls>();
        count(*request, calls);
        // A blocking start has already run its callback when it returns, so only the asynchronous
        // branch has to wait.
        if (start == Start::Blocking) {
            request->startSynchronous();
        } else {
            request->startAsynchronous();
            // Only a guard against a hang: a flood read to its default limit
            // takes seconds on a loaded machine, yet a request that did not stop
            // at its limit would still be reading long after.
            EXPECT_TRUE(waitFor([&] { return calls->total() > 0; }, 30));
        }
        // Exactly one: a request that both finished and failed, or reported twice, shows up here
        // as a total of 2.
        EXPECT_EQ(calls->total(), 1);
        // Returns a copy taken now, so a callback arriving later would not show in the value the
        // test reads.
        return *calls;
    }

    // Waits until the request's reply has come back and been let go of; a
    // callback that was going to run has run by then.
    static bool waitUntilReleased(std::weak_ptr<FormRequest> request)
    {
        // The request expires only when every shared_ptr to it is gone, including any held while
        // its reply is being delivered.
        return waitFor([&] { return request.expired(); });
    }
};

// A GET sends its query exactly as written, sends its own headers, sends no body even when post
// values were added, and hands back the reply's body and headers.
TEST_F(FormRequestTest, GetSendsItsQueryAndHeadersAndReadsTheReply)
{
    // The handler's Reply carries status, body, content type and extra headers; X-Page is the
    // header read back below.
    server.handle("GET", "/api/list", [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, R"({"Name":"新闻 😀"})", "application/json; charset=utf-8", {{"X-Page", "3"}}};
    });
    // The "Empty=" item checks that a name with no value still arrives as a pair with an empty
    // value.
    auto request = FormRequest::create(url("/api/list?Nid=7&Name=%E6%96%B0&Empty="));
    request->addRequestHeader("X-Token", "abc");
    // A post value on a GET must not reach the server; the empty body checked at the end bears
    // this out.
    request->addPostValue("ignored", "for GET");

    Calls calls = perform(request);

    EXPECT_EQ(calls.finished, 1);
    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_EQ(request->responseString(), R"({"Name":"新闻 😀"})");
    EXPECT_EQ(request->error().code, 0);
    // responseHeaders is searched as a list of name/value pairs, so the name must match exactly as
    // the server sent it.
    auto header = std::find(request->responseHeaders().begin(), request->responseHeaders().end(),
                            std::pair<std::string, std::string>("X-Page", "3"));
    EXPECT_NE(header, request->responseHeaders().end());

    auto received = server.requestsTo("/api/list");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].query, "Nid=7&Name=%E6%96%B0&Empty=");
    // queryParams are decoded by the server, so the percent-encoded bytes come back as the
    // character 新.
    EXPECT_EQ(received[0].queryParams, (Pairs{{"Nid", "7"}, {"Name", "新"}, {"Empty", ""}}));
    // The lookup is written in lower case while the request added X-Token, so this check relies on
    // header names matching regardless of case.
    EXPECT_EQ(received[0].header("x-token"), "abc");
    EXPECT_TRUE(received[0].body.empty());
}

// A POST is sent form-urlencoded, with its fields in the order they were added; repeated names
// stay separate and every value is escaped.
TEST_F(FormRequestTest, PostSendsFieldsInOrderEscaped)
{
    server.setReply("/api/save", 200, R"({"Code":0})");
    std::string longText(20000, 'x');
    auto request = FormRequest::create(url("/api/save"));
    request->setRequestMethod("POST");
    request->addPostValue("Zeta", "1");
    // The value holds &, =, space, + and %: any of them left unescaped would split the field or
    // change its decoded value.
    request->addPostValue("Alpha", "a&b=c d+e%中");
    request->addPostValue("Zeta", "2");
    // 20000 bytes checks that a long value is neither cut short nor rejected.
    request->addPostValue("Long", longText);

    EXPECT_EQ(perform(request).finished, 1);

    auto received = server.requestsTo("/api/save");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_TRUE(received[0].header("Content-Type")->starts_with("application/x-www-form-urlencoded"));
    // Zeta appears twice and keeps both of its places, so fields are neither sorted nor merged.
    EXPECT_EQ(received[0].formFields,
              (Pairs{{"Zeta", "1"}, {"Alpha", "a&b=c d+e%中"}, {"Zeta", "2"}, {"Long", longText}}));
}

// A request with attached data goes as multipart/form-data; files added from memory and from disk
// both arrive with their field names, file names and types.
TEST_F(FormRequestTest, MultipartSendsFieldsThenFilesFromMemoryAndDisk)
{
    server.setReply("/api/upload", 200, R"({"Code":0})");
    platform::testing::TempHome home;
    auto path = home.path() / "tips.zip";
    // The length is given explicitly because the bytes include a NUL, which would end a string
    // built from a C string early.
    std::string onDisk("PK\x03\x04\0\x01zip", 10);
    std::ofstream(path, std::ios::binary) << onDisk;
    // Explicit length for the same reason; the last bytes include a NUL and 0xff, so the bytes are
    // compared exactly.
    std::string inMemory("\x89PNG\r\n\x1a\n\0\xff", 10);

    auto request = FormRequest::create(url("/api/upload"));
    request->setRequestMethod("POST");
    request->addPostValue("Title", "标题");
    request->addData(bytesOf(inMemory), "photo.png", "image/png", "Photo");
    request->addFile(path.string(), "tips.zip", "application/zip", "Archive");
    // Added after the files; the server records fields and files in separate lists, so the checks
    // below test order within each list.
    request->addPostValue("UserIdx", "42");

    EXPECT_EQ(perform(request).finished, 1);

    auto received = server.requestsTo("/api/upload");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].header("Content-Type")->starts_with("multipart/form-data"));
    // Both plain fields arrive, in the order they were added.
    EXPECT_EQ(received[0].formFields, (Pairs{{"Title", "标题"}, {"UserIdx", "42"}}));
    ASSERT_EQ(received[0].files.size(), 2u);
    EXPECT_EQ(received[0].files[0].field, "Photo");
    EXPECT_EQ(received[0].files[0].fileName, "photo.png");
    EXPECT_EQ(received[0].files[0].contentType, "image/png");
    EXPECT_EQ(received[0].files[0].bytes, inMemory);
    EXPECT_EQ(received[0].files[1].field, "Archive");
    EXPECT_EQ(received[0].files[1].fileName, "tips.zip");
    EXPECT_EQ(received[0].files[1].bytes, onDisk);
}

// Each case must fail with kUnableToBuild and send nothing; the mark taken first lets
// receivedNothing look only at traffic since then.
TEST_F(FormRequestTest, RequestsThatCannotBeBuiltFailWithoutReachingTheServer)
{
    const auto mark = markRequests(server);
    struct Case {
        std::string url;
        std::string missingFile;
    };
    // An empty address, a file scheme, text that is no address, and a valid address whose upload
    // file does not exist.
    for (const Case& c : {Case{"", ""}, Case{"file:///etc/passwd", ""}, Case{"not a url", ""},
                          Case{url("/api/upload"), "/nonexistent/quelmora/photo.jpg"}}) {
        SCOPED_TRACE(c.url + " " + c.missingFile);
        auto request = FormRequest::create(c.url);
        request->setRequestMethod("POST");
        if (!c.missingFile.empty())
            request->addFile(c.missingFile, "photo.jpg", "image/jpeg", "Photo");
        EXPECT_EQ(perform(request).failed, 1);
        EXPECT_EQ(request->error().code, RequestError::kUnableToBuild);
        // A request that could not be built keeps no response data.
        EXPECT_TRUE(request->responseData().empty());
    }
    EXPECT_TRUE(receivedNothing(server, mark));
}

// An HTTP error status is still a finished request: onFinished runs, the error code stays 0 and
// the status is reported as sent.
TEST_F(FormRequestTest, AnyHttpStatusIsFinished)
{
    server.setReply("/missing", 404, "not here", "text/plain");
    server.fail("/broken", 500);
    // A 302 set with setReply rather than redirect is expected to come back as a plain 302, not to
    // be followed.
    server.setReply("/moved-nowhere", 302, "", "text/plain");
    for (auto [path, status] : std::vector<std::pair<std::string, int>>{{"/missing", 404}, {"/broken", 500},
                                                                        {"/moved-nowhere", 302}}) {
        SCOPED_TRACE(path);
        auto request = FormRequest::create(url(path));
        EXPECT_EQ(perform(request).finished, 1);
        EXPECT_EQ(request->responseStatusCode(), status);
        EXPECT_EQ(request->error().code, 0);
    }
    // A separate request checks that the body of an error status is still delivered.
    auto request = FormRequest::create(url("/missing"));
    perform(request);
    EXPECT_EQ(request->responseString(), "not here");
}

// Traced cases: the 504 POST fails because the status is 500 or more; the HTML page on POST fails
// because it lacks braces; a GET marked as changing state fails too. The same refused replies on a
// plain GET finish, and the braced reply finishes on POST.
TEST_F(FormRequestTest, AnAnswerTheReplyRuleRefusesFailsOnlyARequestThatChangesTheServersState)
{
    // A rule that takes a status below 500 with a body in braces.
    NetSettings::setReplyRule([](int status, std::string_view text) {
        return status < 500 && text.starts_with('{') && text.ends_with('}');
    });
    server.setReply("/gateway", 504, "<html>504 Gateway Time-out</html>", "text/html");
    server.setReply("/page", 200, "<html>busy</html>", "text/html");
    server.setReply("/reply", 200, R"({"Code":0})");
    struct Case {
        const char* path;
        const char* method;
        bool changesServerState;
        bool fails;
    };
    for (const Case& c : {Case{"/gateway", "POST", false, true}, Case{"/page", "POST", false, true},
                          Case{"/page", "GET", true, true}, Case{"/reply", "POST", false, false},
                          Case{"/gateway", "GET", false, false}, Case{"/page", "GET", false, false}}) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + (c.changesServerState ? " changing the server's state" : ""));
        // Cleared each case so the count below covers only this request.
        server.clearRequests();
        auto request = FormRequest::create(url(c.path));
        request->setRequestMethod(c.method);
        request->setChangesServerState(c.changesServerState);
        const Calls calls = perform(request);
        EXPECT_EQ(calls.failed, c.fails ? 1 : 0);
        EXPECT_EQ(request->error().code, c.fails ? RequestError::kNoReply : 0);
        // One arrival in every case, so a refused answer is never sent again.
        EXPECT_EQ(server.requestCount(c.path), 1u);
    }
}

// A dropped connection fails with kConnectionFailure after reaching the server. Garbage still
// finishes with status 200 and a non-empty, non-JSON body. A stopped server fails with a message.
TEST_F(FormRequestTest, BrokenServersFailOrGiveWhatTheySent)
{
    server.closeConnection("/dropped");
    server.garbage("/garbage");

    auto dropped = FormRequest::create(url("/dropped"));
    EXPECT_EQ(perform(dropped).failed, 1);
    EXPECT_EQ(dropped->error().code, RequestError::kConnectionFailure);
    EXPECT_EQ(server.requestCount("/dropped"), 1u);

    auto garbage = FormRequest::create(url("/garbage"));
    EXPECT_EQ(perform(garbage).finished, 1);
    EXPECT_EQ(garbage->responseStatusCode(), 200);
    EXPECT_FALSE(garbage->responseString().empty());
    // With exceptions turned off, parse returns a discarded value instead of throwing, so this
    // asserts that the body is not valid JSON.
    EXPECT_TRUE(nlohmann::json::parse(garbage->responseString(), nullptr, false).is_discarded());

    // Taken before stop, so the address still names the port the server listened on.
    std::string refusedUrl = url("/api");
    server.stop();
    auto refused = FormRequest::create(refusedUrl);
    EXPECT_EQ(perform(refused).failed, 1);
    EXPECT_EQ(refused->error().code, RequestError::kConnectionFailure);
    EXPECT_FALSE(refused->error().message.empty());
}

// responseString decodes the body using the encoding set on the request, while responseData always
// holds the bytes exactly as received.
TEST_F(FormRequestTest, ReplyTextFollowsTheResponseEncoding)
{
    server.setReply("/gbk", 200, "\xd6\xd0\xce\xc4", "text/plain"); // "中文" in GBK
    struct Case {
        std::string encoding;
        std::string text;
    };
    // The expected text is empty when the bytes cannot be decoded under the named encoding, or
    // when the name is not a known charset.
    for (const Case& c : {Case{"GBK", "中文"}, Case{"UTF-8", ""}, Case{"no-such-charset", ""}}) {
        SCOPED_TRACE(c.encoding);
        auto request = FormRequest::create(url("/gbk"));
        request->setResponseEncoding(c.encoding);
        perform(request);
        EXPECT_EQ(request->responseString(), c.text);
        const auto data = request->responseData();
        EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.end()), bytesOf("\xd6\xd0\xce\xc4"));
    }
}

// Shares the helpers of FormRequestTest; GetParam supplies the start method.
class FormRequestStartTest : public FormRequestTest, public ::testing::WithParamInterface<Start> {};

// Only a request that can be repeated is retried after a time-out: with two retries, a plain GET
// makes 1 + 2 = 3 attempts, and everything else makes 1.
TEST_P(FormRequestStartTest, OnlyRequestsSafeToRepeatAreRetriedAfterATimeOut)
{
    // Each attempt gets half a second: short, yet long enough for the request to
    // reach the server on a loaded machine, which the counts below rely on.
    NetSettings::setTimeoutScale(slowed(0.05));
    // The delay is far longer than any attempt's time-out, so every attempt times out.
    server.delay("/slow", slowed(30));
    struct Case {
        const char* method;
        bool changesServerState;
        std::size_t attempts;
    };
    // A stalled POST may have created an order already, and a stalled refund
    // may have been made though it is a GET: neither is sent twice.
    for (const Case& c : {Case{"GET", false, 3}, Case{"GET", true, 1}, Case{"POST", false, 1}, Case{"PUT", false, 1},
                          Case{"DELETE", false, 1}}) {
        SCOPED_TRACE(std::string(c.method) + (c.changesServerState ? " changing the server's state" : ""));
        server.clearRequests();
        auto request = FormRequest::create(url("/slow"));
        request->setRequestMethod(c.method);
        request->setChangesServerState(c.changesServerState);
        // Added even for GET, so the cases differ only in their method and their flag.
        request->addPostValue("Order", "1");
        request->setTimeOutSeconds(10);
        // The retry count is the same in every case, so any difference in attempts comes from the
        // method and the flag alone.
        request->setNumberOfTimesToRetryOnTimeout(2);

        EXPECT_EQ(perform(request, GetParam()).failed, 1);
        EXPECT_EQ(request->error().code, RequestError::kTimedOut);
        // An attempt that ran out before the server's threads read it still
        // sent it; it arrives after the request has failed.
        EXPECT_TRUE(platform::testing::receivedRequests(server, "/slow", c.attempts));
        // receivedRequests waits for late arrivals first; the exact count then shows that no
        // attempt beyond the expected ones was made.
        EXPECT_EQ(server.requestCount("/slow"), c.attempts);
    }
}

TEST_P(FormRequestStartTest, ARequestNotSafeToRepeatReachesTheServerOnceWhenItsAnswerIsLost)
{
    // The server takes every request and loses its answer, as when a phone's
    // connection drops just after the server made the order. libcurl sends a
    // request again on another connection when a reused one ends with
    // nothing, so each request finds idle connections to the server first.
    server.setReply("/ping", 200, "{}");
    // loseAnswer makes the server take /order but never answer it, so the request ends in a
    // connection failure rather than a time-out.
    server.setReply("/order", 200, R"({"Code":0})");
    server.loseAnswer("/order");
    struct Case {
        const char* method;
        bool multipart;
        bool changesServerState = false;
    };
    for (const Case& c : {Case{"POST", false}, Case{"POST", true}, Case{"PUT", false}, Case{"PATCH", false},
                          Case{"DELETE", false}, Case{"GET", false}, Case{"GET", false, true}}) {
        SCOPED_TRACE(std::string(c.method) + (c.multipart ? " multipart" : "") +
                     (c.changesServerState ? " changing the server's state" : ""));
        // Either branch leaves idle connections to the server before the order is sent, which is
        // what would lead to a resend on a reused connection.
        if (GetParam() == Start::Blocking) {
            // Blocking requests go one at a time, on their thread's own connections.
            auto ping = FormRequest::create(url("/ping"));
            ping->setShouldAttemptPersistentConnection(true);
            ping->startSynchronous();
            ASSERT_EQ(ping->responseStatusCode(), 200);
        } else {
            // The case cannot show a resend without idle connections, so failing to leave them
            // stops this case.
            ASSERT_TRUE(platform::testing::leaveIdleConnections(server));
        }
        server.clearRequests();
        auto request = FormRequest::create(url("/order"));
        request->setRequestMethod(c.method);
        request->setChangesServerState(c.changesServerState);
        request->addPostValue("GoodsId", "1001");
        if (c.multipart)
            request->addData(bytesOf("photo"), "photo.png", "image/png", "Photo");
        // Retries on time-out are allowed, yet a lost answer is a connection failure, so it must
        // not be retried either.
        request->setNumberOfTimesToRetryOnTimeout(2);

        EXPECT_EQ(perform(request, GetParam()).failed, 1);
        EXPECT_EQ(request->error().code, RequestError::kConnectionFailure);
        // A GET that changes nothing at the server may be asked again.
        if (!request->changesServerState()) {
            // A GET that changes nothing may have been sent again, so only a lower bound is
            // checked.
            EXPECT_GE(server.requestCount("/order"), 1u);
        } else {
            EXPECT_EQ(server.requestCount("/order"), 1u);
        }
    }
}

// The scale rule is consulted per request URL; a factor applies only where it returns one, and
// nullopt leaves the request's own time-out unscaled.
TEST_F(FormRequestTest, ATimeOutFactorOfARequestsOwnShortensOnlyTheRequestsItsRuleNames)
{
    // The rule names "/slow" only: the reply held a second there outlives
    // its half-second time-out, the one held as long at "/held" does not.
    NetSettings::setTimeoutScaleRule([](const Url& requested) -> std::optional<double> {
        if (requested.path() == "/slow")
            return slowed(0.05);
        return std::nullopt;
    });
    server.delay("/slow", slowed(1));
    server.delay("/held", slowed(1));
    server.setReply("/held", 200, "late");

    // For /slow, 10 s times the rule's 0.05 gives 0.5 s, which is shorter than the 1 s delay, so
    // the request times out. /held keeps its full 10 s and gets "late".
    auto named = FormRequest::create(url("/slow"));
    named->setTimeOutSeconds(10);
    EXPECT_EQ(perform(named).failed, 1);
    EXPECT_EQ(named->error().code, RequestError::kTimedOut);

    auto other = FormRequest::create(url("/held"));
    other->setTimeOutSeconds(10);
    EXPECT_EQ(perform(other).failed, 0);
    EXPECT_EQ(other->responseString(), "late");
}

// The attempt deadline caps an attempt's total length, even when bytes keep arriving.
TEST_P(FormRequestStartTest, ATricklingReplyEndsAtEachAttemptsDeadline)
{
    // A byte every 0.1 s never leaves the 0.5 s no-progress time-out waiting,
    // but each attempt ends 1 s after it began.
    NetSettings::setTimeoutScale(slowed(0.05));
    // 200 bytes at one every 0.1 s would take 20 s to arrive in full.
    server.setReply("/trickle", 200, std::string(200, 'x'));
    server.trickle("/trickle", slowed(0.1));
    auto request = FormRequest::create(url("/trickle"));
    request->setTimeOutSeconds(10);
    // The deadline is 20 s times the 0.05 scale, which is 1 s per attempt.
    request->setAttemptDeadlineSeconds(20);
    // One retry makes two attempts in all, hence two arrivals and at least 1.9 s elapsed.
    request->setNumberOfTimesToRetryOnTimeout(1);

    double started = Clock::monotonic();
    EXPECT_EQ(perform(request, GetParam()).failed, 1);
    double elapsed = Clock::monotonic() - started;
    EXPECT_EQ(request->error().code, RequestError::kTimedOut);
    EXPECT_TRUE(platform::testing::receivedRequests(server, "/trickle", 2));
    EXPECT_EQ(server.requestCount("/trickle"), 2u);
    EXPECT_GE(elapsed, slowed(1.9));
    // Two attempts of 1 s, where one that only watched for progress would take
    // 20 s; the rest is room for a busy machine.
    EXPECT_LT(elapsed, slowed(10.0));
}

// A reply of exactly the limit fits. One byte over, or a flood with either a declared length or
// chunked transfer, fails with kTooLarge and keeps no data.
TEST_P(FormRequestStartTest, RepliesOverTheByteLimitFailWhileTheyArrive)
{
    constexpr std::size_t kLimit = 64 * 1024;
    server.setReply("/exact", 200, std::string(kLimit, 'x'));
    server.setReply("/over", 200, std::string(kLimit + 1, 'x'));
    // Floods far beyond any memory: read whole, they would never end in time.
    server.flood("/flood-declared", std::size_t(1) << 40, true);
    // The final argument separates the flood with a declared length from the chunked one, matching
    // their paths.
    server.flood("/flood-chunked", std::size_t(1) << 40, false);
    struct Case {
        const char* path;
        bool fits;
    };
    for (const Case& c : {Case{"/exact", true}, Case{"/over", false}, Case{"/flood-declared", false},
                          Case{"/flood-chunked", false}}) {
        SCOPED_TRACE(c.path);
        auto request = FormRequest::create(url(c.path));
        request->setMaxResponseBytes(kLimit);
        Calls calls = perform(request, GetParam());
        EXPECT_EQ(calls.finished, c.fits ? 1 : 0);
        EXPECT_EQ(request->error().code, c.fits ? 0 : RequestError::kTooLarge);
        // A failed reply leaves responseData empty rather than cut off at the limit.
        EXPECT_EQ(request->responseData().size(), c.fits ? kLimit : 0u);
    }
    // Without a limit of its own a request takes a few megabytes, not a flood.
    auto request = FormRequest::create(url("/flood-chunked"));
    perform(request, GetParam());
    EXPECT_EQ(request->error().code, RequestError::kTooLarge);
}

TEST_P(FormRequestStartTest, PersistentConnectionsAreReusedOnlyWhenAllowed)
{
    server.setReply("/ping", 200, "{}");
    for (bool persistent : {true, false}) {
        SCOPED_TRACE(persistent);
        server.clearRequests();
        for (int i = 0; i < 2; ++i) {
            auto request = FormRequest::create(url("/ping"));
            request->setShouldAttemptPersistentConnection(persistent);
            perform(request, GetParam());
        }
        auto received = server.requestsTo("/ping");
        ASSERT_EQ(received.size(), 2u);
        // Equal client ports mean the second request went out on the first one's connection, which
        // is expected only when persistence is allowed.
        EXPECT_EQ(received[0].peerPort == received[1].peerPort, persistent);
    }
}

// The empty prefix and startName give test names that end in /Blocking or /Asynchronous.
INSTANTIATE_TEST_SUITE_P(, FormRequestStartTest, ::testing::Values(Start::Blocking, Start::Asynchronous), startName);

// /twice redirects to /moved, which redirects to /landing?a=1; url() still gives the address the
// request was created with, while effectiveUrl gives where the reply came from.
TEST_P(FormRequestStartTest, RedirectsAreFollowedAndTheReplyTellsWhereItCameFrom)
{
    server.setReply("/landing", 200, "here");
    server.redirect("/moved", "/landing?a=1", 301);
    server.redirect("/twice", url("/moved"), 302);
    server.redirect("/loop", url("/loop"));

    auto request = FormRequest::create(url("/twice"));
    EXPECT_EQ(perform(request, GetParam()).finished, 1);
    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_EQ(request->responseString(), "here");
    EXPECT_EQ(request->url(), url("/twice"));
    EXPECT_EQ(request->effectiveUrl(), url("/landing?a=1"));

    auto looping = FormRequest::create(url("/loop"));
    EXPECT_EQ(perform(looping, GetParam()).failed, 1);
    EXPECT_EQ(looping->error().code, RequestError::kOtherFailure);
    // The count expects the first request plus ten follows before the loop is given up as
    // kOtherFailure.
    EXPECT_EQ(server.requestCount("/loop"), 11u);
}

// Traced from the table: 301, 302 and 303 always land as a GET without body. 307 and 308 post the
// same body again to the same origin, but are refused when the target is another origin.
TEST_F(FormRequestTest, AFormPostedToAMovedPageIsPostedAgainOnlyWhereTheServerSaysSoAndOnlyToItsOrigin)
{
    // Another port of the same host is another origin.
    devserver::DevServer other;
    other.start();
    enum Sent { Get, Body, Refused };
    struct Case {
        int status;
        bool elsewhere;
        Sent sent;
    };
    // For example, {307, true, Refused}: landing is `other`, the request fails with kOtherFailure,
    // and `other` records nothing since its mark.
    const Case cases[] = {{301, false, Get},  {302, false, Get},  {303, false, Get},     {307, false, Body},
                          {308, false, Body}, {301, true, Get},   {302, true, Get},      {303, true, Get},
                          {307, true, Refused}, {308, true, Refused}};
    // A file read from disk goes again from its first byte.
    platform::testing::TempHome home;
    const std::string onDisk("PK\x03\x04\0\x01zip", 10);
    std::ofstream(home.path() / "tips.zip", std::ios::binary) << onDisk;
    for (bool multipart : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.status) + (c.elsewhere ? " elsewhere" : "") + (multipart ? " multipart" : ""));
            devserver::DevServer& landing = c.elsewhere ? other : server;
            server.clearRequests();
            other.clearRequests();
            // Taken per case, so receivedNothing looks only at this case's traffic.
            const auto otherMark = markRequests(other);
            landing.setReply("/landing", 200, "here");
            // Set again each case with that case's status and target server.
            server.redirect("/form", landing.url("/landing"), c.status);
            auto request = FormRequest::create(url("/form"));
            request->setRequestMethod("POST");
            request->addPostValue("Pwd", "川");
            if (multipart) {
                request->addData(bytesOf("photo"), "photo.png", "image/png", "Photo");
                request->addFile((home.path() / "tips.zip").string(), "tips.zip", "application/zip", "Archive");
            }
            Calls calls = perform(request);

            EXPECT_EQ(server.requestCount("/form"), 1u);
            auto landed = landing.requestsTo("/landing");
            if (c.sent == Refused) {
                EXPECT_EQ(calls.failed, 1);
                EXPECT_EQ(request->error().code, RequestError::kOtherFailure);
                EXPECT_TRUE(receivedNothing(other, otherMark));
                continue;
            }
            EXPECT_EQ(calls.finished, 1);
            ASSERT_EQ(landed.size(), 1u);
            EXPECT_EQ(landed[0].method, c.sent == Body ? "POST" : "GET");
            EXPECT_EQ(landed[0].formValue("Pwd").has_value(), c.sent == Body);
            // Files arrive only when the body is posted again and the request is multipart; in
            // every other case none arrive.
            ASSERT_EQ(landed[0].files.size(), c.sent == Body && multipart ? 2u : 0u);
            if (!landed[0].files.empty())
                EXPECT_EQ(landed[0].files[1].bytes, onDisk);
            if (c.sent == Get) {
                EXPECT_TRUE(landed[0].body.empty());
            }
        }
    }
    other.stop();
}

// The maker is asked once per request URL; an empty rule leaves redirects as they are, and the
// rule for /ruled adds via=rule to the next address.
TEST_F(FormRequestTest, TheRedirectRuleOfTheRequestDecidesWhereItGoesOn)
{
    server.setReply("/landing", 200, "here");
    server.redirect("/ruled", url("/landing"));
    server.redirect("/unruled", url("/landing"));
    NetSettings::setRedirectRuleMaker([](const Url& requested) -> NetSettings::RedirectRule {
        if (requested.path() != "/ruled")
            return {};
        return [](const Url& next) { return next.withQueryItem("via", "rule").text(); };
    });

    auto ruled = FormRequest::create(url("/ruled"));
    EXPECT_EQ(perform(ruled).finished, 1);
    EXPECT_EQ(ruled->effectiveUrl(), url("/landing?via=rule"));
    auto unruled = FormRequest::create(url("/unruled"));
    EXPECT_EQ(perform(unruled).finished, 1);
    EXPECT_EQ(unruled->effectiveUrl(), url("/landing"));
    // An empty maker removes the rule, so later tests in the same process do not inherit it.
    NetSettings::setRedirectRuleMaker({});
}

// Only four connections go to one host at a time. The fifth stalled request and the quick one to
// the same host wait, while the quick request to the other server finishes.
TEST_F(FormRequestTest, FewConnectionsGoToOneHostAndTheRestWaitWithoutTheirTimeOutRunning)
{
    // Four requests stall on the first server for their 1 s time-out.
    NetSettings::setTimeoutScale(slowed(0.05));
    server.delay("/stall", slowed(30));
    server.setReply("/quick", 200, "{}");
    devserver::DevServer other;
    other.start();
    other.setReply("/quick", 200, "{}");

    auto calls = std::make_shared<Calls>();
    std::vector<std::shared_ptr<FormRequest>> requests;
    auto start = [&](const std::string& address) {
        auto request = FormRequest::create(address);
        request->setTimeOutSeconds(20);
        count(*request, calls);
        request->startAsynchronous();
        requests.push_back(request);
    };
    // requests[0] to [4] stall, requests[5] is the quick one on the same host, and requests[6]
    // goes to the other server.
    for (int i = 0; i < 5; ++i)
        start(url("/stall"));
    start(url("/quick"));
    start(other.url("/quick"));

    // Another host is not held up by the first one's full share of connections.
    ASSERT_TRUE(waitFor([&] { return requests[6]->isFinished() && server.requestCount("/stall") == 4; }));
    EXPECT_EQ(server.requestCount("/quick"), 0u);

    // A waiting request that is cancelled never reaches the server; the other
    // waiting one starts once the stalled ones time out, and waiting did not
    // use up its own time-out.
    requests[4]->cancel();
    // 6 = the four stalled requests that time out, plus requests[5] and requests[6]; the cancelled
    // request reports nothing.
    ASSERT_TRUE(waitFor([&] { return calls->total() == 6; }));
    EXPECT_EQ(calls->failed, 4);
    // Its 20 s times 0.05 gives a 1 s time-out, about as long as it waited for the stalled ones;
    // finishing with 200 shows the wait did not count against its time-out.
    EXPECT_TRUE(requests[5]->isFinished());
    EXPECT_EQ(requests[5]->responseStatusCode(), 200);
    EXPECT_EQ(server.requestCount("/stall"), 4u);
    other.stop();
}

// A request that started at a secure address, or was redirected to one, fails rather than follow a
// redirect to a plain address.
TEST_F(FormRequestTest, SecureRequestsAreRedirectedOnlyToSecureAddresses)
{
    platform::testing::TempHome home;
    TlsStandIn secure(home.path());
    NetSettings::setCertificateAuthorityFile(secure.certificateFile().string());
    // A raw 302 naming the target in Location; Connection: close ends each exchange after its
    // reply.
    auto redirectTo = [](const std::string& address) {
        return "HTTP/1.1 302 Found\r\nLocation: " + address + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    };
    secure.setRawReply("/to-secure", redirectTo(secure.url("/page")));
    secure.setRawReply("/to-plain", redirectTo(url("/page")));
    secure.setRawReply("/page", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure");
    server.setReply("/page", 200, "plain");
    const auto mark = markRequests(server);

    auto staying = FormRequest::create(secure.url("/to-secure"));
    EXPECT_EQ(perform(staying).finished, 1);
    EXPECT_EQ(staying->responseString(), "secure");

    auto falling = FormRequest::create(secure.url("/to-plain"));
    EXPECT_EQ(perform(falling).failed, 1);
    // The plain server's /page is never reached, so the redirect was refused before any request
    // was sent.
    EXPECT_TRUE(receivedNothing(server, "/page", mark));

    // A plain request that a redirect made secure stays secure too.
    server.redirect("/upgrade", secure.url("/to-plain"));
    auto upgraded = FormRequest::create(url("/upgrade"));
    EXPECT_EQ(perform(upgraded).failed, 1);
    EXPECT_EQ(upgraded->error().code, RequestError::kOtherFailure);
    EXPECT_EQ(server.requestCount("/upgrade"), 1u);
    EXPECT_TRUE(receivedNothing(server, "/page", mark));
}

// startSynchronous runs the request's own callback before it returns but does not run other work
// posted to the main queue, and afterwards no request is in flight.
TEST_F(FormRequestTest, BlockingStartRunsCallbacksBeforeReturningAndNothingElse)
{
    server.setReply("/api", 200, "{}");
    bool otherWorkRan = false;
    MainQueue::post([&] { otherWorkRan = true; });
    bool finished = false;
    auto request = FormRequest::create(url("/api"));
    request->onFinished = [&](FormRequest&) { finished = true; };

    request->startSynchronous();

    EXPECT_TRUE(finished);
    EXPECT_FALSE(otherWorkRan);
    EXPECT_EQ(FormRequest::inFlightCount(), 0);
}

// An asynchronous start returns before any callback runs. The request stays in flight after the
// test drops its only handle, reports later on the main loop, and is then let go.
TEST_F(FormRequestTest, AsynchronousStartReportsOnTheMainLoopWithoutBeingHeld)
{
    server.setReply("/api", 200, "{}");
    auto calls = std::make_shared<Calls>();
    std::weak_ptr<FormRequest> watched;
    {
        auto request = FormRequest::create(url("/api"));
        count(*request, calls);
        request->startAsynchronous();
        watched = request;
    }
    EXPECT_EQ(calls->total(), 0);
    // inFlightCount is 1 after the block has ended, so the request outlived the test's own
    // shared_ptr.
    EXPECT_EQ(FormRequest::inFlightCount(), 1);
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(calls->finished, 1);
    EXPECT_TRUE(waitUntilReleased(watched));
}

// ThreadOfRelease records which thread destroyed it; `released` is a separate shared_ptr, so the
// record is still readable after the object is gone.
TEST_F(FormRequestTest, ARequestAndWhatItsCallbacksHoldAreReleasedOnTheMainThread)
{
    // What a callback holds (a screen, say) belongs to the main thread, also
    // when the request's starter let go of it before its reply came back.
    struct ThreadOfRelease {
        std::shared_ptr<std::thread::id> released = std::make_shared<std::thread::id>();
        ~ThreadOfRelease() { *released = std::this_thread::get_id(); }
    };
    server.setReply("/api", 200, "{}");
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        // The release races the delivery, so one round rarely shows it.
        for (int round = 0; round < 20; ++round) {
            auto request = FormRequest::create(url("/api"));
            auto held = std::make_shared<ThreadOfRelease>();
            auto released = held->released;
            request->onFinished = [held](FormRequest&) {};
            // From here the lambda's capture is the only owner, so the object dies when the
            // request's callbacks do.
            held.reset();
            request->startAsynchronous();
            if (cancelled)
                request->cancel();
            std::weak_ptr<FormRequest> watched = request;
            request.reset();
            ASSERT_TRUE(waitUntilReleased(watched));
            // The id is compared with the thread running this test.
            EXPECT_EQ(*released, std::this_thread::get_id());
        }
    }
}

// After cancel or clearDelegatesAndCancel, the request reports itself cancelled, at once leaves
// the in-flight count, and never calls either callback.
TEST_F(FormRequestTest, CancelledRequestsSayNothing)
{
    server.delay("/slow", slowed(2));
    server.setReply("/slow", 200, "{}");
    for (bool clearing : {false, true}) {
        SCOPED_TRACE(clearing);
        auto calls = std::make_shared<Calls>();
        auto request = FormRequest::create(url("/slow"));
        count(*request, calls);
        request->startAsynchronous();
        // Waits until the server has the request, so the cancel hits a transfer that is under way
        // rather than one still waiting to start.
        ASSERT_TRUE(waitFor([&] { return server.requestCount("/slow") > 0; }));
        if (clearing)
            request->clearDelegatesAndCancel();
        else
            request->cancel();
        EXPECT_TRUE(request->isCancelled());
        EXPECT_EQ(FormRequest::inFlightCount(), 0);

        std::weak_ptr<FormRequest> watched = request;
        request.reset();
        ASSERT_TRUE(waitUntilReleased(watched));
        EXPECT_EQ(calls->total(), 0);
        server.clearRequests();
    }
}

// With a delegate set, callbacks run only if the owner is still alive when the reply is delivered;
// resetting the owner right after the start suppresses onFinished.
TEST_F(FormRequestTest, CallbacksReachOnlyALiveDelegate)
{
    server.setReply("/api", 200, "{}");
    for (bool ownerAlive : {true, false}) {
        SCOPED_TRACE(ownerAlive);
        auto owner = std::make_shared<int>(0);
        auto calls = std::make_shared<Calls>();
        auto request = FormRequest::create(url("/api"));
        request->setDelegate(owner);
        count(*request, calls);
        request->startAsynchronous();
        if (!ownerAlive)
            owner.reset();
        std::weak_ptr<FormRequest> watched = request;
        request.reset();
        ASSERT_TRUE(waitUntilReleased(watched));
        EXPECT_EQ(calls->finished, ownerAlive ? 1 : 0);
    }
}

} // namespace
