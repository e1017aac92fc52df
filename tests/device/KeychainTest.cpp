/*
 * Stores passwords keyed by service and account under a temporary home and reads them back after
 * the home is set again. It checks that the keychain folder and its files are readable by their
 * owner alone, and that each service and account pair gets a file of its own inside that folder,
 * whatever its text.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "platform/device/Keychain.h"
#include "platform/foundation/AppPaths.h"
#include "platform/testing/TempHome.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(KeychainTest, ItemsSurviveARestartAndStayPrivate)
{
    platform::testing::TempHome home;
    ASSERT_TRUE(Keychain::setPassword("app", "deviceToken", "0f8e-uuid"));
    ASSERT_TRUE(Keychain::setPassword("app", "Pwd", "first"));
    // A second write to the same pair replaces the value. The folder therefore holds two files
    // afterwards, not three.
    ASSERT_TRUE(Keychain::setPassword("app", "Pwd", "secret 密码"));

    // A restart: a new home object on the same folder.
    ASSERT_TRUE(AppPaths::setHome(home.path()));
    EXPECT_EQ(Keychain::password("app", "deviceToken"), "0f8e-uuid");
    EXPECT_EQ(Keychain::password("app", "Pwd"), "secret 密码");
    EXPECT_EQ(Keychain::password("other", "Pwd"), std::nullopt);

    struct stat info {};
    ::stat(AppPaths::keychainDirectory().c_str(), &info);
    // Mode 0700 for the folder and 0600 for each file means only the owner can read or write them.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(AppPaths::keychainDirectory())) {
        ++files;
        ::stat(entry.path().c_str(), &info);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
        // Neither the service nor the account shows in a file name.
        EXPECT_EQ(entry.path().filename().string().find("Pwd"), std::string::npos);
    }
    EXPECT_EQ(files, 2);

    EXPECT_TRUE(Keychain::remove("app", "Pwd"));
    // A second remove of the same pair finds nothing and answers false. The other item stays
    // readable.
    EXPECT_FALSE(Keychain::remove("app", "Pwd"));
    EXPECT_EQ(Keychain::password("app", "Pwd"), std::nullopt);
    EXPECT_EQ(Keychain::password("app", "deviceToken"), "0f8e-uuid");
}

TEST(KeychainTest, AnyServiceAndAccountTextIsSafe)
{
    platform::testing::TempHome home;
    // Some pairs would join to the same text, such as ab+c against a+bc, or a/b+c against a+/b/c.
    // The list also holds an embedded NUL kept by the length-8 constructor, an empty pair, and a
    // 5000-character service.
    const std::pair<std::string, std::string> names[] = {
        {"../../etc", "passwd"}, {"a/b", "c"}, {"a", "/b/c"}, {"ab", "c"}, {"a", "bc"},
        {"", ""}, {std::string("nul\0byte", 8), "x"}, {"服务", "账号 🙂"}, {std::string(5000, 's'), "long"},
    };
    for (std::size_t i = 0; i < std::size(names); ++i)
        ASSERT_TRUE(Keychain::setPassword(names[i].first, names[i].second, "p" + std::to_string(i))) << i;
    // All values are read back only after all nine writes, so a write that landed on an earlier
    // pair's file would show up as a wrong value. The folder must then hold exactly nine entries.
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(Keychain::password(names[i].first, names[i].second), "p" + std::to_string(i)) << i;

    // Everything stayed inside the keychain folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(AppPaths::keychainDirectory()), fs::directory_iterator()),
              static_cast<long>(std::size(names)));
}

TEST(KeychainTest, MissingFolderIsMadeAgainPrivately)
{
    platform::testing::TempHome home;
    // Once the folder is gone, the next write is expected to recreate it with mode 0700.
    fs::remove_all(AppPaths::keychainDirectory());
    ASSERT_TRUE(Keychain::setPassword("app", "deviceToken", "id"));
    struct stat info {};
    ::stat(AppPaths::keychainDirectory().c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(Keychain::password("app", "deviceToken"), "id");
}
