/*
 * Checks that a page request caught inside its steering when the storm server is destroyed still
 * gets an answer. The gate holds the request in the segment callback; the test destroys the storm
 * there, then opens the gate, and the reply comes from the shared state alone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/FormRequest.h"
#include "platform/testing/Wait.h"
#include "tests/server/ServerTest.h"
#include "tests/storm/StormServer.h"
#include "tests/support/Gate.h"

namespace {

class StormServerTest : public platform::testing::ServerTest {};

} // namespace

TEST_F(StormServerTest, ARequestInsideItsSteeringWhenTheStormEndsIsAnsweredFromWhatItHolds)
{
    // The request is held inside its steering, where the storm reads its
    // segment, while the walk ends and its storm server goes.
    server.setReply("/storm/list", 200, R"({"List":[{"Title":"a","Id":"101"}]})");
    auto held = std::make_shared<Gate>();
    StormList list{.path = "/storm/list",
                   .records = "/List",
                   .keyField = "/Title",
                   .idField = "/Id",
                   .refusable = false,
                   .segment = [held](const devserver::RecordedRequest&) {
                       // Blocks the request's thread here until the test opens the gate.
                       held->pass();
                       return 0;
                   }};
    auto storm = std::make_unique<StormServer>(server, std::vector<StormList>{list}, 1);
    // Calm gives the sample page without a draw, so the expected text is fixed.
    storm->setCalm(true);
    auto request = platform::FormRequest::create(url("/storm/list?Page=1"));
    request->startAsynchronous();
    ASSERT_TRUE(platform::testing::waitFor([&] { return held->reached(); }));
    // The storm server goes while its request is still held.
    storm.reset();
    held->open();

    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(request->responseStatusCode(), 200);
    // Segment 0, page 1, index 0 gives 600000 + 0 + 100 + 0 = 600100.
    EXPECT_NE(request->responseString().find("R600100 a"), std::string::npos) << request->responseString();
}
