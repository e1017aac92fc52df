/*
 * Checks where the app keeps its files and how bundled settings and localized texts are read. A
 * TempHome gives each test its own home, whose sandbox folders AppPaths is expected to create. The
 * OwnBundle fixture points QUELMORA_RESOURCES at a folder inside that home, so each test writes
 * its own settings.json and Localizable.json. Settings::reset() runs around those tests, and
 * before the tests that read the real bundle, because settings and tables once read are kept
 * between uses. Overrides merge over the file, and localized texts expand ${name} from the merged
 * settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Settings.h"
#include "platform/testing/OutOfDescriptors.h"
#include "platform/testing/TempHome.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

mode_t modeOf(const fs::path& path)
{
    // Zeroed first, so a path that cannot be stat'ed gives mode 0 and fails the comparison instead
    // of reading uninitialized bits.
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Keeps only the owner, group and other permission bits, so a folder made 0700 compares equal
    // to 0700u whatever its file-type bits are.
    return info.st_mode & 0777;
}

void writeFile(const fs::path& path, const std::string& text)
{
    // Replaces the whole file, in binary so no newline is translated. The temporary stream is
    // destroyed at the end of this statement, which flushes and closes the file before the caller
    // reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Points the bundle at a folder of the test's own for the test's duration.
class OwnBundle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bundle folder lives inside the test's own home, so no two tests share a bundle.
        bundle_ = home_.path() / "bundle";
        fs::create_directories(bundle_);
        ::setenv("QUELMORA_RESOURCES", bundle_.c_str(), 1);
        // Drops whatever an earlier test read or overrode, so the first use in this test reads
        // this folder.
        Settings::reset();
    }
    void TearDown() override
    {
        ::unsetenv("QUELMORA_RESOURCES");
        // Runs after the variable is unset, so a later read goes back to the default resources and
        // no override from this test remains.
        Settings::reset();
    }

    // Built with the fixture before SetUp runs, so its path is ready when bundle_ is derived from
    // it.
    platform::testing::TempHome home_;
    fs::path bundle_;
};

} // namespace

TEST(AppPathsTest, HomeHoldsTheSandboxFolders)
{
    platform::testing::TempHome home;
    // Making a TempHome is expected to move AppPaths' home to its folder and to create every
    // folder checked below.
    EXPECT_EQ(AppPaths::home(), home.path());
    for (const fs::path& folder : {AppPaths::documents(), AppPaths::caches(), AppPaths::preferences(),
                                   AppPaths::keychainDirectory()})
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_EQ(AppPaths::documents(), home.path() / "Documents");
    EXPECT_EQ(AppPaths::caches(), home.path() / "Library/Caches");
    EXPECT_EQ(AppPaths::preferences(), home.path() / "Library/Preferences");
    EXPECT_EQ(AppPaths::keychainDirectory(), home.path() / "Library/Keychain");
    // The keychain folder must be open to its owner alone.
    EXPECT_EQ(modeOf(AppPaths::keychainDirectory()), 0700u);
}

TEST(AppPathsTest, SettingAnExistingHomeTightensTheKeychainFolder)
{
    platform::testing::TempHome home;
    ::chmod(AppPaths::keychainDirectory().c_str(), 0755);
    ASSERT_TRUE(AppPaths::setHome(home.path()));
    EXPECT_EQ(modeOf(AppPaths::keychainDirectory()), 0700u);
}

TEST(AppPathsTest, DefaultHomeIsUnderTheUsersDataFolder)
{
    // Only the last two path parts are checked, because what lies above them is not fixed by the
    // test.
    EXPECT_EQ(AppPaths::defaultHome().filename(), "quelmora");
    EXPECT_EQ(AppPaths::defaultHome().parent_path().filename(), "share");
}

TEST(AppPathsTest, ResourcesFollowTheEnvironment)
{
    ::setenv("QUELMORA_RESOURCES", "/somewhere/else", 1);
    // When the variable is set, its value is taken verbatim. Once it is unset, resources() falls
    // back to a folder that holds the real settings.json.
    EXPECT_EQ(AppPaths::resources(), "/somewhere/else");
    ::unsetenv("QUELMORA_RESOURCES");
    EXPECT_TRUE(fs::is_regular_file(AppPaths::resources() / "settings.json"));
}

TEST(SettingsTest, TheBundleHoldsEveryBuildSetting)
{
    // Reads the real bundle, so reset first drops any file or override an earlier test left
    // behind.
    Settings::reset();
    const char* keys[] = {
        "CmsWebApiBaseUrl", "CmsApiBaseUrl", "CmsUiBaseUrl", "CmsSiteBaseUrl", "VoteApiBaseUrl",
        "WeatherApiBaseUrl", "GeocodeServiceBaseUrl", "WebBridgeHost", "MallShopHomeUrl", "NewspaperGroupIdx",
        "MallUserAgentToken", "MallAppId", "MallAppSecret", "ShareAppKey", "ShareLinkUrl", "WeChatAppId",
        "WeChatAppSecret", "QQAppId", "QQAppKey", "WeiboAppKey", "WeiboRedirectUrl", "AnalyticsAppKey",
        "PushAppId", "PushAppKey", "PushAppSecret", "DeviceRegistrationKey", "StoreReviewUrl",
        "ReachabilityProbeHost", "SecondReachabilityProbeHost", "AmapPoiName", "MallWebTitle",
        "MallGuestName", "MallGuestTelephone", "AboutSupportText", "HomeTownDisplayName",
    };
    for (const char* key : keys)
        EXPECT_FALSE(Settings::value(key).empty()) << key;
    // The app appends paths such as "Article/List" to these bases.
    for (const char* key : {"CmsWebApiBaseUrl", "CmsApiBaseUrl", "CmsUiBaseUrl", "VoteApiBaseUrl"})
        EXPECT_EQ(Settings::value(key).back(), '/') << key;
}

TEST_F(OwnBundle, OverridesMergeOverTheFile)
{
    writeFile(bundle_ / "settings.json", R"({"A": "file", "B": "file", "Number": 7})");
    EXPECT_EQ(Settings::value("A"), "file");
    // A value that is not a string still comes back as text, so 7 reads as "7".
    EXPECT_EQ(Settings::value("Number"), "7");
    EXPECT_EQ(Settings::value("Unknown"), "");

    Settings::setOverrides({{"A", "first"}, {"C", "added"}});
    // Each call merges key by key over the earlier overrides. A ends as "second", and C from the
    // first call stays.
    Settings::setOverrides({{"A", "second"}});
    // A value that is not an object changes nothing.
    Settings::setOverrides("not an object");
    EXPECT_EQ(Settings::value("A"), "second");
    EXPECT_EQ(Settings::value("B"), "file");
    EXPECT_EQ(Settings::value("C"), "added");
    // Four keys: A, B and Number from the file, and C from the overrides.
    EXPECT_EQ(Settings::all().size(), 4u);

    // Overrides outlive a reload of the file; reset drops them.
    writeFile(bundle_ / "settings.json", R"({"A": "edited", "B": "edited"})");
    Settings::load();
    EXPECT_EQ(Settings::value("A"), "second");
    // B taking the edited value shows that load() reread the file.
    EXPECT_EQ(Settings::value("B"), "edited");
    Settings::reset();
    // With the overrides gone, A is the file's edited value.
    EXPECT_EQ(Settings::value("A"), "edited");
}

// The settings handed out stay as they were when a later use reads the file
// (it could not be read before) and makes the merged settings anew.
TEST_F(OwnBundle, SettingsHandedOutOutliveALaterRead)
{
    Settings::setOverrides({{"A", "override"}});
    const auto& held = Settings::all(); // no file yet: read again at the next use
    // A reference into the object already handed out. The next use rebuilds the merged settings,
    // and this reference must still read "override", so the rebuild may not touch the old object.
    const std::string& a = held.at("A").get_ref<const std::string&>();
    writeFile(bundle_ / "settings.json", R"({"B": "file"})");
    ASSERT_EQ(Settings::value("B"), "file");
    EXPECT_EQ(a, "override");
    EXPECT_EQ(held, (nlohmann::json{{"A", "override"}}));
    // The held object lacks B, while a fresh all() shows the file merged under the override.
    EXPECT_EQ(Settings::all(), (nlohmann::json{{"A", "override"}, {"B", "file"}}));
}

TEST_F(OwnBundle, BrokenSettingsFileLeavesOnlyTheOverrides)
{
    // Three ways to be broken: cut short, an array instead of an object, and empty. Each time the
    // file's keys are dropped and only the overrides remain.
    for (const char* text : {"{\"A\": ", "[1, 2]", ""}) {
        writeFile(bundle_ / "settings.json", text);
        Settings::reset();
        Settings::setOverrides({{"Kept", "yes"}});
        EXPECT_EQ(Settings::value("A"), "") << text;
        EXPECT_EQ(Settings::value("Kept"), "yes") << text;
    }
}

TEST_F(OwnBundle, LocalizedStringsFallBackToTheKeyAndFollowTheSettings)
{
    writeFile(bundle_ / "settings.json", R"({"CmsApiBaseUrl": "http://file/api/"})");
    writeFile(bundle_ / "Localizable.json",
              R"({"Title": "新闻推送", "Info": "${CmsApiBaseUrl}Info/", "Odd": "${Unknown}x${", "Number": 5})");

    // The text is expected back unchanged, byte for byte.
    EXPECT_EQ(Bundle::localizedString("Title"), "新闻推送");
    EXPECT_EQ(Bundle::localizedString("Missing"), "Missing");
    // A value that is not a string answers with the key, just as a missing key does.
    EXPECT_EQ(Bundle::localizedString("Number"), "Number");
    EXPECT_EQ(Bundle::localizedString("Info"), "http://file/api/Info/");
    // ${Unknown} expands to nothing, and a "${" with no closing brace stays as written, so
    // "${Unknown}x${" gives "x${".
    EXPECT_EQ(Bundle::localizedString("Odd"), "x${");
    Settings::setOverrides({{"CmsApiBaseUrl", "http://127.0.0.1:4321/api/"}});
    // The expansion follows overrides set after the table was read, so it uses the merged settings
    // at each call.
    EXPECT_EQ(Bundle::localizedString("Info"), "http://127.0.0.1:4321/api/Info/");
}

// A bundle table is read at its first need and kept, but a read that failed
// is not: the file missing at first, or there but not to be opened for a
// moment (the process out of descriptors), is read at the next need, and what
// was read then stays though the file goes.
TEST_F(OwnBundle, ATableThatFailedToReadIsReadAtTheNextNeedAndThenKept)
{
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        std::function<std::string()> ask;
        // unread is the answer while no table could be read: empty for settings, the key itself
        // for texts. read is the answer once the file was read.
        const char* unread;
        const char* read;
    };
    const Case cases[] = {
        {"settings", "settings.json", R"({"A": "file"})", [] { return Settings::value("A"); }, "", "file"},
        {"localized texts", "Localizable.json", R"({"Title": "新闻推送"})",
         [] { return Bundle::localizedString("Title"); }, "Title", "新闻推送"},
    };
    int round = 0;
    for (const Case& c : cases) {
        for (bool outOfDescriptors : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (outOfDescriptors ? ", out of descriptors" : ", missing at first"));
            // Each round gets a fresh folder, so no file or table from an earlier round can answer
            // for it.
            const fs::path folder = bundle_ / std::to_string(round++);
            fs::create_directories(folder);
            ::setenv("QUELMORA_RESOURCES", folder.c_str(), 1);
            Settings::reset();
            if (outOfDescriptors) {
                writeFile(folder / c.file, c.text);
                // The file exists, but while this object holds the process's descriptors, opening
                // the file fails. Its scope ends before the next ask, which gives the descriptors
                // back.
                platform::testing::OutOfDescriptors none;
                ASSERT_TRUE(none.holds());
                EXPECT_EQ(c.ask(), c.unread);
            } else {
                // Asked before the file exists, so this first read must fail without being kept.
                EXPECT_EQ(c.ask(), c.unread);
                writeFile(folder / c.file, c.text);
            }
            EXPECT_EQ(c.ask(), c.read);
            fs::remove(folder / c.file);
            // The file is gone, yet the same answer comes back, so the table read earlier is kept
            // and not reread at each use.
            EXPECT_EQ(c.ask(), c.read);
        }
    }
}

TEST_F(OwnBundle, PathForResourceFindsOnlyExistingFiles)
{
    writeFile(bundle_ / "FirstCityList.plist", "<plist/>");
    EXPECT_EQ(Bundle::pathForResource("FirstCityList", "plist"), bundle_ / "FirstCityList.plist");
    // A name that already carries its extension, with an empty type, finds the same file.
    EXPECT_EQ(Bundle::pathForResource("FirstCityList.plist", ""), bundle_ / "FirstCityList.plist");
    // A file that does not exist gives an empty path.
    EXPECT_EQ(Bundle::pathForResource("SecondCityList", "plist"), fs::path());
}

TEST(BundleTest, TheBundleHoldsTheAppsLocalizedStrings)
{
    Settings::reset();
    for (const char* key : {"URL_GetNewsPaperInfo", "AppApplyArticle", "NewsPushTitle", "URL_Action"})
        EXPECT_NE(Bundle::localizedString(key), key);
    // rfind from position 0 tests a prefix: the expanded text must begin with the current
    // CmsApiBaseUrl setting.
    EXPECT_EQ(Bundle::localizedString("URL_GetNewsPaperInfo").rfind(Settings::value("CmsApiBaseUrl"), 0), 0u);
}
