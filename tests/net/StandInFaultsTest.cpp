#include <gtest/gtest.h>

#include <string>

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

} // namespace
