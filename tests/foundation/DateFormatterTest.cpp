/*
 * Checks DateFormatter's writing and reading against one fixed instant. The shared time zone is
 * set to Asia/Shanghai before each test and cleared to "" after, so no zone leaks into other
 * tests. Formatters read the shared zone each time they format.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/DateFormatter.h"
#include "platform/testing/TestEnvironment.h"

using platform::DateFormatter;

namespace {

class DateFormatterTest : public ::testing::Test {
protected:
    void SetUp() override { DateFormatter::setTimeZone("Asia/Shanghai"); }
    void TearDown() override { DateFormatter::setTimeZone(""); }
};

// 2026-03-01 08:00:00 UTC is 16:00 in Shanghai.
constexpr double kEpoch = platform::testing::kTestEpoch;

} // namespace

TEST_F(DateFormatterTest, WritesPatternsInThePhonesTimeZone)
{
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2026-03-01 16:00:00"},
        {"yyyy-MM-dd", "2026-03-01"},
        {"MM-dd HH:mm", "03-01 16:00"},
        {"HH:mm", "16:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatter(c.pattern).stringFromDate(kEpoch), c.expected) << c.pattern;
}

TEST_F(DateFormatterTest, FollowsATimeZoneSetAfterItWasMade)
{
    DateFormatter formatter("HH:mm");
    EXPECT_EQ(formatter.stringFromDate(kEpoch), "16:00");
    DateFormatter::setTimeZone("UTC");
    // The same formatter now writes eight hours earlier in the day.
    EXPECT_EQ(formatter.stringFromDate(kEpoch), "08:00");
    EXPECT_EQ(DateFormatter::timeZone(), "UTC");
}

TEST_F(DateFormatterTest, ReadsOnlyWholeTextsOfThePattern)
{
    DateFormatter full("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(full.dateFromString("2026-03-01 16:00:00"), kEpoch);
    EXPECT_EQ(full.dateFromString("2026-03-01 16:00:30"), kEpoch + 30);
    // Reading is strict. The whole text must match the pattern, with nothing missing or extra, and
    // a field out of range, such as month 13, gives no value.
    for (const char* bad : {"", "2026-03-01", "2026-03-01T16:00:00", "2026-03-01 16:00:00 extra", "yesterday",
                            "2026-13-01 16:00:00"})
        EXPECT_FALSE(full.dateFromString(bad).has_value()) << bad;
}

TEST_F(DateFormatterTest, ShortStyleShowsDateAndTime)
{
    std::string text = DateFormatter::shortStyle()->stringFromDate(kEpoch);
    // Only parts are checked, since the short style's exact layout is not fixed here: the local
    // time and the year's last two digits.
    EXPECT_NE(text.find("16:00"), std::string::npos) << text;
    EXPECT_NE(text.find("26"), std::string::npos) << text;
}
