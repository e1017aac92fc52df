/*
 * Launches the app against a scripted server for each row and checks where the channel list comes
 * from. Every launch asks the stamp path once. The cached list is reused only when the stamp
 * matches the stored one and a list is cached; otherwise the list is requested. A failed,
 * unreadable, error or empty list reply leaves the cached list and the stamp as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

namespace {

constexpr const char* kStampPath = "/webapi/Article/GetClassifyLastUpdateDate";
constexpr const char* kListPath = "/webapi/Article/Classify";

using Names = std::vector<std::string>;
const Names kCached = {"要闻", "本地"};
const Names kFresh = {"要闻", "本地", "视频", "城市生活"};

enum class Stamp { Same, SameAsText, Newer, Missing, Fails };
enum class List { Good, Fails, Garbage, ErrorPage, EmptyArray };

struct Case {
    const char* name;
    bool cached;    // an earlier run stored kCached under the stamp 100
    Stamp stamp;
    List list;
    bool listAsked;
    Names channels;
    // The stamp stored afterwards, or "<absent>" when nothing is stored.
    const char* storedStamp;
    Names storedList; // what "ColumnXMlData" names afterwards
};

} // namespace

TEST(ColumnRoadTest, ChannelsComeFromTheCacheOrTheServerAndABadListNeverWipesTheCache)
{
    // The fresh list is stored after a failed or missing stamp, yet the stamp stays "100" there.
    // The new stamp 200 is stored only when its list is accepted, and a rejected list keeps both
    // old entries.
    const Case cases[] = {
        {"unchanged stamp uses the cache", true, Stamp::Same, List::Good, false, kCached, "100", kCached},
        {"stamp as text compares by value", true, Stamp::SameAsText, List::Good, false, kCached, "100", kCached},
        {"unchanged stamp, empty cache", false, Stamp::Same, List::Good, true, kFresh, "100", kFresh},
        {"newer stamp fetches the list", true, Stamp::Newer, List::Good, true, kFresh, "200", kFresh},
        {"first launch", false, Stamp::Newer, List::Good, true, kFresh, "200", kFresh},
        {"failed stamp fetches the list", true, Stamp::Fails, List::Good, true, kFresh, "100", kFresh},
        {"reply without a stamp fetches the list", true, Stamp::Missing, List::Good, true, kFresh, "100", kFresh},
        {"failed list keeps the cache", true, Stamp::Newer, List::Fails, true, kCached, "100", kCached},
        {"garbage list keeps the cache", true, Stamp::Newer, List::Garbage, true, kCached, "100", kCached},
        {"error page keeps the cache", true, Stamp::Newer, List::ErrorPage, true, kCached, "100", kCached},
        {"empty list keeps the cache", true, Stamp::Newer, List::EmptyArray, true, kCached, "100", kCached},
        {"nothing anywhere", false, Stamp::Fails, List::Fails, true, {}, "<absent>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        auto& defaults = platform::UserDefaults::standard();
        if (c.cached) {
            defaults.setString("ColumnXMlData", LaunchSupport::columnList(kCached));
            defaults.setInteger("UpdateDateXMlData", 100);
        } else if (c.stamp == Stamp::Same) {
            defaults.setInteger("UpdateDateXMlData", 100);
        }
        auto& server = app.server();
        switch (c.stamp) {
        case Stamp::Same: server.setReply(kStampPath, 200, R"({"TimeStamp":100})"); break;
        // The stamp given as the JSON string "100" must compare equal to the stored integer 100.
        case Stamp::SameAsText: server.setReply(kStampPath, 200, R"({"TimeStamp":"100"})"); break;
        case Stamp::Newer: server.setReply(kStampPath, 200, R"({"TimeStamp":200})"); break;
        case Stamp::Missing: server.setReply(kStampPath, 200, R"({"Time":200})"); break;
        case Stamp::Fails: server.closeConnection(kStampPath); break;
        }
        switch (c.list) {
        case List::Good: server.setReply(kListPath, 200, LaunchSupport::columnList(kFresh)); break;
        case List::Fails: server.closeConnection(kListPath); break;
        case List::Garbage: server.garbage(kListPath); break;
        case List::ErrorPage: server.fail(kListPath, 500); break;
        case List::EmptyArray: server.setReply(kListPath, 200, "[]"); break;
        }
        app.launch();

        EXPECT_EQ(LaunchSupport::channelNames(), c.channels);
        EXPECT_EQ(LaunchSupport::stored("UpdateDateXMlData"), c.storedStamp);
        std::string storedList = LaunchSupport::stored("ColumnXMlData");
        // An empty expected list stands for no stored entry at all.
        EXPECT_EQ(storedList, c.storedList.empty() ? "<absent>" : LaunchSupport::columnList(c.storedList));

        // The list is asked for at most once per launch, and not at all when the cache is used.
        auto asked = server.requestsTo(kListPath);
        ASSERT_EQ(asked.size(), c.listAsked ? 1u : 0u);
        if (c.listAsked)
            EXPECT_EQ(asked[0].query, "Nid=1&TypeId=4&pidx=-1");
        auto stampAsked = server.requestsTo(kStampPath);
        ASSERT_EQ(stampAsked.size(), 1u);
        EXPECT_EQ(stampAsked[0].query, "NewspaperIdx=1&Type=4");
    }
}
