#include <gtest/gtest.h>

#include <string>

#include "devserver/DevServer.h"
#include "platform/testing/TempHome.h"
#include "tests/app/RunnerScript.h"
#include "tests/server/ServerArrivals.h"

namespace {

// The stand-in server's address that the runner names on its error stream.
std::string standInAddress(const Transcript& transcript)
{
    const std::string before = "stand-in server with the sample data at ";
    const auto at = transcript.err.find(before);
    if (at == std::string::npos)
        return {};
    const auto start = at + before.size();
    return transcript.err.substr(start, transcript.err.find('\n', start) - start);
}

// Opens the web channel, whose page address comes from the channel list the
// first run of a home caches, and asks the run's stand-in whether the page
// was asked of it.
const char* const kCityLifeScript = "wait 3.6\n"
                                    "tap 城市生活\n"
                                    "wait 0.5\n"
                                    "screen\n"
                                    "received ui/Channel/CityLife.html\n"
                                    "defaults ColumnXMlData\n"
                                    "quit\n";

class AppRunnerHomeTest : public ::testing::Test {
protected:
    AppRunnerHomeTest() { options.homeDir = home.path(); }

    Transcript run() { return runScript(options, kCityLifeScript); }

    // The next run on the same home has its cached page served by its own stand-in.
    void expectPageServed(const Transcript& transcript)
    {
        const std::string address = standInAddress(transcript);
        ASSERT_FALSE(address.empty()) << transcript.err;
        EXPECT_TRUE(has(transcript.out, "WebView")) << transcript.out;
        EXPECT_TRUE(has(transcript.out, "\"" + address + "/ui/Channel/CityLife.html\"")) << transcript.out;
        EXPECT_TRUE(has(transcript.out, "GET /ui/Channel/CityLife.html")) << transcript.out;
        EXPECT_FALSE(has(transcript.out, "received: no request")) << transcript.out;
    }

    platform::testing::TempHome home;
    runner::RunnerOptions options;
};

} // namespace

// One home through four runs: the second comes back to the first's port; the
// third finds it taken and moves the cached addresses; the fourth keeps the
// port the third moved to.
TEST_F(AppRunnerHomeTest, AKeptHomeListensWhereItsCachedAddressesPointOrMovesThemWhenThePortIsTaken)
{
    const auto first = run();
    expectPageServed(first);
    const std::string firstAddress = standInAddress(first);
    ASSERT_FALSE(firstAddress.empty()) << first.err;
    const auto second = run();
    expectPageServed(second);
    EXPECT_EQ(standInAddress(second), firstAddress);

    // Another server takes the port meanwhile; it answers nothing the app wants.
    devserver::DevServer other;
    other.start("127.0.0.1", std::stoi(firstAddress.substr(firstAddress.rfind(':') + 1)));
    const auto mark = platform::testing::markRequests(other);
    const auto third = run();
    expectPageServed(third);
    const std::string thirdAddress = standInAddress(third);
    EXPECT_NE(thirdAddress, firstAddress);
    EXPECT_TRUE(has(third.err, "is taken")) << third.err;
    EXPECT_FALSE(has(third.out, firstAddress + "/")) << third.out;
    EXPECT_TRUE(platform::testing::receivedNothing(other, "/ui/Channel/CityLife.html", mark));

    // The run after it comes back to the port it moved to.
    other.stop();
    const auto fourth = run();
    expectPageServed(fourth);
    EXPECT_EQ(standInAddress(fourth), thirdAddress);
}
