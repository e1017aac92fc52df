/*
 * Checks the file-based parts of StringUtils against a temporary home and a local test server.
 * fileSizeAtPath and getFileSize measure entries and folder trees. getNSDataFromUrl loads a bare
 * picture name from the DCIM folder under the documents folder and refuses any other local path.
 * It downloads an address once into a cache keyed by the whole address, never caches a failure,
 * and holds new downloads on mobile data while the picture switch is set. The fixture resets
 * network reachability and settings overrides after each test, before the server itself shuts
 * down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/StringUtils.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/TempHome.h"

using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytesOf(const std::string& text)
{
    // Copies the text's bytes one for one, for comparison with the byte vectors that
    // getNSDataFromUrl returns.
    return {text.begin(), text.end()};
}

void writeFile(const fs::path& path, const std::string& contents)
{
    // Creates any missing parent folders first so a test can write deep paths in one call.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

class StringUtilsFilesTest : public platform::testing::ServerTest {
protected:
    void TearDown() override
    {
        platform::Reachability::reset();
        platform::Settings::reset();
        ServerTest::TearDown();
    }

    // The documents folder that getNSDataFromUrl reads from and caches under.
    fs::path documents() const { return platform::AppPaths::documents(); }

    // Each test gets its own temporary home, so files written by one test are not seen by the
    // next.
    platform::testing::TempHome home;
};

} // namespace

TEST_F(StringUtilsFilesTest, SizesOfEntriesAndFolders)
{
    const fs::path folder = home.path() / "sizes";
    writeFile(folder / "a.bin", std::string(10, 'a'));
    writeFile(folder / "sub" / "b.bin", std::string(5, 'b'));
    // The link is relative to nothing: it names the absolute path of a.bin, which makes its own
    // size equal to that path's length.
    fs::create_symlink(folder / "a.bin", folder / "link");

    EXPECT_EQ(StringUtils::fileSizeAtPath(folder / "a.bin"), 10u);
    EXPECT_EQ(StringUtils::fileSizeAtPath(folder / "missing"), 0u);
    // The link counts as itself, not as the file it names.
    const auto linkSize = StringUtils::fileSizeAtPath(folder / "link");
    EXPECT_EQ(linkSize, (folder / "a.bin").string().size());
    // The folder total counts the two files, the link as itself and the sub folder's own entry on
    // top of the file inside it.
    EXPECT_EQ(StringUtils::getFileSize(folder), 10u + 5u + linkSize + StringUtils::fileSizeAtPath(folder / "sub"));
    EXPECT_EQ(StringUtils::getFileSize(folder / "missing"), 0u);
}

TEST_F(StringUtilsFilesTest, LocalPicturesByBareNameOnly)
{
    writeFile(documents() / "DCIM" / "photo1.png", "local picture");
    // This file lies outside DCIM; the unsafe names below must not reach it.
    writeFile(home.path() / "secret.txt", "secret");

    EXPECT_EQ(StringUtils::getNSDataFromUrl("photo1.png"), bytesOf("local picture"));
    EXPECT_FALSE(StringUtils::getNSDataFromUrl("absent.png").has_value());
    // A parent step, a sub folder, a leading dot and an absolute path are all refused; only a bare
    // file name is looked up.
    for (const char* unsafe : {"../../secret.txt", "sub/photo1.png", "..secret", "/etc/passwd"})
        EXPECT_FALSE(StringUtils::getNSDataFromUrl(unsafe).has_value()) << unsafe;
    EXPECT_FALSE(StringUtils::getNSDataFromUrl("").has_value());
    // Whitespace-only names are refused like the empty name.
    EXPECT_FALSE(StringUtils::getNSDataFromUrl("   ").has_value());

    // A text beginning with "https:" is an address, never a local name.
    writeFile(documents() / "DCIM" / "https:photo1.png", "local picture");
    EXPECT_FALSE(StringUtils::getNSDataFromUrl("https:photo1.png").has_value());
}

TEST_F(StringUtilsFilesTest, DownloadsOnceIntoTheCacheKeyedByTheWholeUrl)
{
    server.setReply("/a/1.png", 200, "picture A", "image/png");
    server.setReply("/b/1.png", 200, "picture B", "image/png");

    EXPECT_EQ(StringUtils::getNSDataFromUrl(url("/a/1.png")), bytesOf("picture A"));
    // The same file name at another address is another picture.
    EXPECT_EQ(StringUtils::getNSDataFromUrl(url("/b/1.png")), bytesOf("picture B"));
    EXPECT_EQ(StringUtils::getNSDataFromUrl(url("/a/1.png")), bytesOf("picture A"));
    // Each address reached the server once; the third call was served from the cache.
    EXPECT_EQ(server.requestCount("/a/1.png"), 1u);
    EXPECT_EQ(server.requestCount("/b/1.png"), 1u);

    std::vector<fs::path> cached;
    for (const auto& entry : fs::directory_iterator(documents() / "cache"))
        cached.push_back(entry.path().filename());
    // Two cache files, one per address, even though both end in the same file name.
    EXPECT_EQ(cached.size(), 2u);
}

TEST_F(StringUtilsFilesTest, FailedDownloadsAreNotCached)
{
    server.fail("/missing.png", 404);
    EXPECT_FALSE(StringUtils::getNSDataFromUrl(url("/missing.png")).has_value());
    EXPECT_FALSE(StringUtils::getNSDataFromUrl(url("/missing.png")).has_value());
    // Both calls reached the server, so the first failure left nothing to serve.
    EXPECT_EQ(server.requestCount("/missing.png"), 2u);
    // The cache folder is either absent or empty after the failures.
    EXPECT_FALSE(fs::exists(documents() / "cache") && !fs::is_empty(documents() / "cache"));
}

TEST_F(StringUtilsFilesTest, PictureSwitchHoldsDownloadsOnMobileData)
{
    // Marks the requests received so far, so receivedNothing can check for new ones from this
    // point.
    const auto mark = markRequests(server);
    server.setReply("/p.png", 200, "picture", "image/png");
    // Points reachability at probe.test so the status set below is the one that getNSDataFromUrl
    // sees.
    platform::Settings::setOverrides({{"ReachabilityProbeHost", "probe.test"}});
    // The picture switch is set to "open"; with mobile data this holds downloads back.
    platform::UserDefaults::standard().setString("downloadPictureFlg", "open");
    platform::Reachability::setStatus("probe.test", platform::Reachability::kViaMobile);
    EXPECT_FALSE(StringUtils::getNSDataFromUrl(url("/p.png")).has_value());
    // The call failed without sending any request for the picture.
    EXPECT_TRUE(receivedNothing(server, "/p.png", mark));

    platform::Reachability::setStatus("probe.test", platform::Reachability::kViaWiFi);
    EXPECT_EQ(StringUtils::getNSDataFromUrl(url("/p.png")), bytesOf("picture"));

    // Once cached, the picture shows whatever the network.
    platform::Reachability::setStatus("probe.test", platform::Reachability::kViaMobile);
    EXPECT_EQ(StringUtils::getNSDataFromUrl(url("/p.png")), bytesOf("picture"));
    // Only the Wi-Fi call reached the server; the later mobile call used the cache.
    EXPECT_EQ(server.requestCount("/p.png"), 1u);
}
