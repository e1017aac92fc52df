/*
 * Tests the CacheUserInfo singleton against the standard UserDefaults store under a temporary
 * home, resetting the singleton after each test so that each test creates it afresh. On a clean
 * device creation writes a placeholder guest, and after YZUserLogined is set it writes nothing.
 * Setters store under YZ_ keys, and login and guest status are read back from the stored values by
 * exact text.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TempHome.h"
#include "user/CacheUserInfo.h"

namespace {

class CacheUserInfoTest : public ::testing::Test {
protected:
    void TearDown() override { CacheUserInfo::reset(); }

    // A missing key reads as "<absent>", so an expectation can tell an unset key from one set to
    // the empty string.
    std::string stored(const std::string& key) const
    {
        return platform::UserDefaults::standard().stringForKey(key).value_or("<absent>");
    }

    platform::testing::TempHome home;
};

} // namespace

TEST_F(CacheUserInfoTest, FirstUseOnACleanDeviceWritesThePlaceholderUser)
{
    auto& cache = CacheUserInfo::sharedManage();
    EXPECT_EQ(&cache, &CacheUserInfo::sharedManage());
    EXPECT_EQ(stored("YZ_gender"), "1");
    EXPECT_EQ(stored("YZ_bid"), "0");
    EXPECT_EQ(stored("YZ_name"), platform::Settings::value("MallGuestName"));
    EXPECT_EQ(stored("YZ_telephone"), platform::Settings::value("MallGuestTelephone"));
    EXPECT_EQ(stored("YZ_avatar"), "");
    EXPECT_FALSE(cache.isValid());
    EXPECT_FALSE(cache.isLogined());
}

TEST_F(CacheUserInfoTest, AfterALoginCreationWritesNothingAndSettersStoreUnderTheirKeys)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString("YZUserLogined", "true");
    defaults.setString("YZ_bid", "42");
    auto& cache = CacheUserInfo::sharedManage();
    EXPECT_EQ(cache.bid(), "42");
    // gender() is false because creation after a login stored no placeholder gender.
    EXPECT_FALSE(cache.gender());

    cache.setGender("0");
    cache.setName("林一");
    cache.setNickName("小林");
    cache.setAvatar("http://img/a.png");
    cache.setTelephone("13900000000");
    cache.setIpAddress("10.0.0.1");
    EXPECT_EQ(stored("YZ_gender"), "0");
    EXPECT_EQ(stored("YZ_nickName"), "小林");
    EXPECT_EQ(stored("YZ_ipaddress"), "10.0.0.1");

    auto user = CacheUserInfo::getYZUserModelFromCacheUserModel(cache);
    EXPECT_EQ(user.userId, "42");
    EXPECT_EQ(user.userName, "林一");
    // The conversion fills nickName from the name, not from the stored nickname 小林.
    EXPECT_EQ(user.nickName, "林一");
    EXPECT_EQ(user.avatar, "http://img/a.png");
    EXPECT_EQ(user.telephone, "13900000000");
}

TEST_F(CacheUserInfoTest, OnlyTheTextYesReadsAsLoggedIn)
{
    auto& cache = CacheUserInfo::sharedManage();
    cache.setIsLogined(true);
    EXPECT_EQ(stored("YZ_isLogined"), "YES");
    EXPECT_TRUE(cache.isLogined());
    cache.setIsLogined(false);
    EXPECT_EQ(stored("YZ_isLogined"), "NO");

    // The empty string, other strings, the number 1 and boolean true all read as logged out, so
    // only the string YES counts.
    for (const nlohmann::json& value : {nlohmann::json(""), nlohmann::json("1"), nlohmann::json("yes"), nlohmann::json(1),
                                        nlohmann::json(true)}) {
        platform::UserDefaults::standard().setObject("YZ_isLogined", value);
        EXPECT_FALSE(cache.isLogined()) << value.dump();
    }
}

TEST_F(CacheUserInfoTest, ThePlaceholderIsKnownByItsIdAndSexAloneAsText)
{
    struct Case {
        nlohmann::json bid, gender;
        bool guest;
    };
    // A guest needs both values to read as the text "0" and "1"; a null id does not qualify.
    const Case cases[] = {
        {"0", "1", true},   // also a real account whose reply had ID 0 and Sex 1
        {0, 1, true},       // numbers are read by their text form
        {"42", "1", false}, {"0", "0", false}, {nullptr, "1", false},
    };
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString("YZUserLogined", "true");
    auto& cache = CacheUserInfo::sharedManage();
    cache.setName("林一");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bid.dump() + "/" + c.gender.dump());
        // The values are written straight to the store between checks, so isGuest must read the
        // store each time rather than a cached copy.
        defaults.setObject("YZ_bid", c.bid);
        defaults.setObject("YZ_gender", c.gender);
        EXPECT_EQ(cache.isGuest(), c.guest);
    }
}
