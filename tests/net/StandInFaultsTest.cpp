#include <gtest/gtest.h>

#include <string>

#include "devserver/DevServer.h"
#include "platform/net/FormRequest.h"
#include "platform/testing/ServerTest.h"

using platform::FormRequest;
using platform::RequestError;

namespace {

class StandInFaultsTest : public platform::testing::ServerTest {};

// The faults the fault runs rely on reach the client as they claim to.
TEST_F(StandInFaultsTest, ABodyCutOffMidwayFailsAndARewrittenBodyArrivesRewritten)
{
    server.setReply("/cut", 200, std::string(4000, 'a'));
    server.closeMidBody("/cut");
    auto cut = FormRequest::create(url("/cut"));
    cut->startSynchronous();
    EXPECT_EQ(cut->error().code, RequestError::kConnectionFailure);
    EXPECT_EQ(server.requestCount("/cut"), 1u);

    server.setReply("/shape", 200, R"({"Code":0})");
    server.rewriteBody("/shape", [](const std::string& body) { return "[" + body + "]"; });
    auto reshaped = FormRequest::create(url("/shape"));
    reshaped->startSynchronous();
    EXPECT_EQ(reshaped->error().code, 0);
    EXPECT_EQ(reshaped->responseStatusCode(), 200);
    EXPECT_EQ(reshaped->responseString(), R"([{"Code":0}])");

    server.clearFaults();
    auto plain = FormRequest::create(url("/cut"));
    plain->startSynchronous();
    EXPECT_EQ(plain->responseString(), std::string(4000, 'a'));
}

// A long run keeps the server's memory flat: the latest requests are kept
// whole, and every one is counted.
TEST_F(StandInFaultsTest, TheRequestLogKeepsTheLatestRequestsAndCountsEveryOne)
{
    server.setReply("/ping", 200, "pong");
    const std::size_t total = devserver::DevServer::kKeptRequests + 10;
    for (std::size_t i = 0; i < total; ++i) {
        auto request = FormRequest::create(url("/ping?n=" + std::to_string(i)));
        request->setShouldAttemptPersistentConnection(true);
        request->startSynchronous();
        ASSERT_EQ(request->responseStatusCode(), 200);
    }
    EXPECT_EQ(server.requestCount("/ping"), total);
    auto kept = server.requestsTo("/ping");
    ASSERT_EQ(kept.size(), devserver::DevServer::kKeptRequests);
    EXPECT_EQ(kept.front().query, "n=10");
    EXPECT_EQ(kept.back().query, "n=" + std::to_string(total - 1));
    EXPECT_EQ(server.requests().size(), devserver::DevServer::kKeptRequests);

    server.clearRequests();
    EXPECT_EQ(server.requestCount("/ping"), 0u);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
