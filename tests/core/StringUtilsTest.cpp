/*
 * Checks the StringUtils helpers that need no files: MD5 and UUID texts, phone and email checks,
 * weighted character counts and trimming, blank and digit tests, small conversions, device model
 * names, text view height, month lengths and file names taken from addresses. The date tests share
 * a fixture that sets the formatter's time zone to Shanghai and clears it afterwards, and they
 * measure from the fixed test time kNow. Dates are written, parsed and turned into relative texts
 * such as seconds, minutes, hours, days and weeks ago, and the boundaries between those units are
 * checked one second either side.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StringUtils.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/Font.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Device.h"
#include "platform/ui/TextView.h"

namespace {

// Every date test runs at 2026-03-01 16:00:00 in Shanghai.
constexpr double kNow = platform::testing::kTestEpoch;

// Every date test in this fixture runs with the Shanghai zone and clears it again in TearDown.
class StringUtilsDateTest : public ::testing::Test {
protected:
    void SetUp() override { platform::DateFormatter::setTimeZone("Asia/Shanghai"); }
    void TearDown() override { platform::DateFormatter::setTimeZone(""); }
};

const std::string kEmoji = "\xF0\x9F\x98\x80"; // two UTF-16 units

} // namespace

TEST(StringUtilsTest, Md5IsUpperCaseHexOfTheUtf8Bytes)
{
    // The digest is taken over the UTF-8 bytes and written in upper-case hex, as the Chinese case
    // shows.
    EXPECT_EQ(StringUtils::md5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(StringUtils::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(StringUtils::md5("密码"), "A8105204604A0B11E916F3879AAE3B0B");
}

TEST(StringUtilsTest, UuidsAreNewUpperCaseStandardTexts)
{
    // Groups of 8, 4, 4, 4 and 12 upper-case hex digits; version 4, random.
    auto isStandard = [](const std::string& id) {
        // 36 characters with the version digit '4' at index 14.
        if (id.size() != 36 || id[14] != '4')
            return false;
        for (std::size_t i = 0; i < id.size(); ++i) {
            // Hyphens sit at indexes 8, 13, 18 and 23, between the groups of 8, 4, 4, 4 and 12
            // digits.
            bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
            bool hex = (id[i] >= '0' && id[i] <= '9') || (id[i] >= 'A' && id[i] <= 'F');
            if (hyphen ? id[i] != '-' : !hex)
                return false;
        }
        return true;
    };
    std::string first = StringUtils::createUUID();
    std::string second = StringUtils::uuid();
    EXPECT_TRUE(isStandard(first)) << first;
    EXPECT_TRUE(isStandard(second)) << second;
    // Two calls, one through each of the two names, must give different texts.
    EXPECT_NE(first, second);
}

TEST(StringUtilsTest, MobileNumbersAndEmailAddresses)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Valid numbers are exactly 11 digits starting with '1'; a second digit of '1', ten or twelve
    // digits, a letter or a leading space all fail.
    const Case phones[] = {
        {"13800138000", true}, {"19912345678", true}, {"11800138000", false}, {"1380013800", false},
        {"138001380001", false}, {"23800138000", false}, {"1380013800a", false}, {"", false}, {" 13800138000", false},
    };
    for (const auto& c : phones)
        EXPECT_EQ(StringUtils::isMobileNumber(c.text), c.valid) << c.text;

    // The domain needs no dot, as "a@abc" shows, but both sides of the '@' must be present and
    // spaces are refused.
    const Case emails[] = {
        {"reader@example.com", true}, {"first.last-name@mail.example.cn", true}, {"a@abc", true},
        {"", false}, {"reader", false}, {"reader@", false}, {"@example.com", false}, {"a b@example.com", false},
    };
    for (const auto& c : emails)
        EXPECT_EQ(StringUtils::isEmailAddress(c.text), c.valid) << c.text;
}

TEST(StringUtilsTest, CharacterWeightsCountUtf16Units)
{
    struct Case {
        std::string text;
        int weight;
    };
    const Case cases[] = {
        {"", 0}, {"ab中文", 6}, {"abc", 3}, {"\t \u3000", 3}, {"a\n", 2}, {kEmoji, 4}, {"é", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::charCountOfString(c.text), c.weight) << c.text;
}

TEST(StringUtilsTest, TrimsToAWeightLimit)
{
    struct Case {
        std::string text;
        int limit;
        std::string expected;
    };
    // The limit counts only the kept text, and "..." is appended beyond it whenever something is
    // cut.
    const Case cases[] = {
        {"ab中文", 6, "ab中文"},
        {"ab中文", 4, "ab中..."},
        {"ab中文", 3, "ab..."},
        {"abcdef", 4, "abcd..."},
        {"ab" + kEmoji, 3, "ab..."}, // the pair goes whole, never half of it
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::trimString(c.text, c.limit), c.expected) << c.text << " " << c.limit;
}

TEST(StringUtilsTest, BlankAndDigitTests)
{
    struct Blank {
        std::string text;
        bool empty;
    };
    const Blank blanks[] = {
        {"", true}, {"   ", true}, {"\t", true}, {"\u3000", true}, {"\n", false}, {" a ", false},
    };
    for (const auto& c : blanks)
        EXPECT_EQ(StringUtils::isEmptyString(c.text), c.empty) << c.text;
    EXPECT_TRUE(StringUtils::isEmptyString(nlohmann::json()));
    EXPECT_TRUE(StringUtils::isEmptyString(nlohmann::json(" ")));
    // A JSON number counts as not empty.
    EXPECT_FALSE(StringUtils::isEmptyString(nlohmann::json(0)));

    struct Digits {
        const char* text;
        bool other;
    };
    // The flag is true when the text holds anything but a digit; the empty text gives false.
    const Digits digits[] = {{"", false}, {"0123", false}, {"12a34", true}, {"a", true}, {"12 ", true}};
    for (const auto& c : digits)
        EXPECT_EQ(StringUtils::isPureNumandCharacters(c.text), c.other) << c.text;

    // trim does strip the newline and the ideographic space, unlike isEmptyString, which does not
    // count a newline as blank.
    EXPECT_EQ(StringUtils::trim(" \t你好\n\u3000"), "你好");
}

TEST(StringUtilsTest, SmallConversions)
{
    // Gives the same weight as charCountOfString: 1 + 1 + 2 for "ab中".
    EXPECT_EQ(StringUtils::convertToInt("ab中"), 4);
    EXPECT_EQ(StringUtils::convertToInt(""), 0);

    EXPECT_EQ(StringUtils::changeToUTF8({0xE4, 0xB8, 0xAD}), "中");
    // Bytes that are not valid UTF-8 give no text.
    EXPECT_FALSE(StringUtils::changeToUTF8({0xFF, 0x41}).has_value());

    std::string xml = "a&b<'\">&amp;";
    StringUtils::xmlCharTransfor(&xml);
    // Every '&' is escaped again, so the existing "&amp;" becomes "&amp;amp;".
    EXPECT_EQ(xml, "a&amp;b&lt;&apos;&quot;&gt;&amp;amp;");
    // A null pointer is accepted and changes nothing.
    StringUtils::xmlCharTransfor(nullptr);

    std::string words = "a;b;;";
    StringUtils::translateForFavoriteAndWords(&words);
    // Each ';' becomes "^^", including the empty fields at the end.
    EXPECT_EQ(words, "a^^b^^^^");

    EXPECT_EQ(StringUtils::translateForSystemHeadImage(""), "Avatar1.png");
    EXPECT_EQ(StringUtils::translateForSystemHeadImage("loc://Avatar3.png"), "Avatar3.png");
    EXPECT_EQ(StringUtils::translateForSystemHeadImage("http://img.test/a.png"), "http://img.test/a.png");
}

TEST(StringUtilsTest, MachineNamesOfHardwareModels)
{
    struct Case {
        const char* model;
        const char* name;
    };
    const Case cases[] = {
        {"iPhone4,1", "iPhone 4s"}, {"iPhone2,1", "iPhone 3GS"}, {"iPod4,1", "iPod 4"}, {"iPod4,2", "iPod4,2"},
        {"iPad2,5", "iPad 2"}, {"x86_64", "iPhone Simulator"}, {"x86_64h", "x86_64h"}, {"iPhone8,1", "iPhone8,1"},
    };
    for (const auto& c : cases) {
        platform::Device::setMachineModel(c.model);
        EXPECT_EQ(StringUtils::getMachinaName(), c.name) << c.model;
    }
    // Restores the real model so later tests are not affected.
    platform::Device::reset();
}

TEST(StringUtilsTest, TextViewHeightWrapsToTheContentWidth)
{
    platform::TextView view;
    view.setFont(platform::Font::system(15));
    view.setContentSize({216, 100});
    // One short line gives 18 points of line height plus 16 points of padding.
    EXPECT_EQ(StringUtils::heightForTextView(view, "短"), 18 + 16);
    // Twenty 15-pt characters take two lines of 200 pt.
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += "中";
    EXPECT_EQ(StringUtils::heightForTextView(view, twenty), 2 * 18 + 16);
}

TEST(StringUtilsTest, DaysOfMonths)
{
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {
        {2000, 2, 29}, {1900, 2, 28}, {2016, 2, 29}, {2015, 2, 28}, {2015, 11, 30}, {2015, 12, 31}, {2015, 13, 28},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::getDaysFromYear(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(StringUtilsTest, FileNamesFromUrls)
{
    // The text after the last '=' or '?' of the query goes in front of the file name: "?ver=3"
    // gives "3y.png" and "?v2" gives "v2y.png".
    EXPECT_EQ(StringUtils::getFilenameFromUrl("http://img.test/a/y.png?ver=3"), "3y.png");
    EXPECT_EQ(StringUtils::getFilenameFromUrl("http://img.test/a/y.png"), "y.png");
    EXPECT_EQ(StringUtils::getFilenameFromUrl("http://img.test/a/y.png?v2"), "v2y.png");
    EXPECT_EQ(StringUtils::getFilenameFromUrl("y.png"), "y.png");
    // An empty address gives no file name.
    EXPECT_FALSE(StringUtils::getFilenameFromUrl("").has_value());
}

TEST_F(StringUtilsDateTest, WritesDatesInThePhonesZone)
{
    // pathTime and getDateString with no format both write "yyyy-MM-dd HH:mm:ss".
    EXPECT_EQ(StringUtils::pathTime(kNow), "2026-03-01 16:00:00");
    EXPECT_EQ(StringUtils::getDateString(kNow, std::nullopt), "2026-03-01 16:00:00");
    EXPECT_EQ(StringUtils::getDateString(kNow, "yyyy年MM月dd日"), "2026年03月01日");
    EXPECT_EQ(StringUtils::getDateFormatter().stringFromDate(kNow), "2026-03-01");
}

// The year of a date is the calendar's. Around a year's end the week-based
// year parts from it: in China the week of Monday 2026-12-28 to Sunday
// 2027-01-03 is the first of 2027, so "YYYY" would write 2026-12-28 as
// "2027-12-28".
TEST_F(StringUtilsDateTest, WritesAndReadsDatesAcrossAYearsEnd)
{
    constexpr double kFirstMorning = 1798336800; // 2026-12-27 10:00:00 in Shanghai
    const char* const days[] = {"2026-12-27", "2026-12-28", "2026-12-29", "2026-12-30", "2026-12-31",
                                "2027-01-01", "2027-01-02", "2027-01-03", "2027-01-04"};
    // Starts at 10:00 on the first day and steps one day of 86400 seconds each turn.
    double morning = kFirstMorning;
    for (const std::string day : days) {
        SCOPED_TRACE(day);
        const std::string dateTime = day + " 10:00:00";
        EXPECT_EQ(StringUtils::getDateFormatter().stringFromDate(morning), day);
        EXPECT_EQ(StringUtils::pathTime(morning), dateTime);
        EXPECT_EQ(StringUtils::getDateString(morning, std::nullopt), dateTime);
        // Four days later is past the relative range, so the earlier date is written as a day.
        EXPECT_EQ(StringUtils::intervalSinceTime(morning, morning + 4 * 86400), day);
        EXPECT_EQ(StringUtils::getFullDateFormatter().dateFromString(dateTime), morning);
        // Parsing a date alone gives midnight, ten hours before the morning time.
        EXPECT_EQ(StringUtils::getDateFormatter().dateFromString(day), morning - 10 * 3600);
        morning += 86400;
    }
}

TEST_F(StringUtilsDateTest, RelativeTimestamps)
{
    struct Case {
        double ago;
        std::string expected;
    };
    const Case cases[] = {
        {-30, "0秒前"}, {0, "0秒前"}, {59, "59秒前"}, {60, "1分钟前"}, {3599, "59分钟前"}, {3600, "1小时前"},
        {86399, "23小时前"}, {86400, "1天前"}, {604799, "6天前"}, {604800, "1周前"}, {2419199, "3周前"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::timestamp(static_cast<std::int64_t>(kNow - c.ago)), c.expected) << c.ago;

    // Four weeks and more: the time itself, in the short styles.
    std::string older = StringUtils::timestamp(static_cast<std::int64_t>(kNow - 2419200));
    EXPECT_NE(older.find("16:00"), std::string::npos) << older;
    EXPECT_EQ(older.find("前"), std::string::npos) << older;
}

TEST_F(StringUtilsDateTest, ElapsedTimeSinceADateTimeText)
{
    struct Case {
        const char* text;
        const char* sinceNow;
        const char* fromNow;
    };
    const Case cases[] = {
        {"2026-03-01 15:59:30", "1分钟前", "15:59"},
        {"2026-03-01 15:30:00", "30分钟前", "15:30"},
        {"2026-03-01 14:00:00", "2小时前", "14:00"},
        {"2026-02-27 16:00:00", "2天前", "02-27 16:00"},
        {"2026-01-05 09:00:00", "2026-01-05", "01-05 09:00"},
        {"2024-01-01 00:00:00", "2024-01-01", "2024-01-01 00:00:00"},
        // A future time counts as now.
        {"2026-03-02 10:00:00", "1分钟前", "16:00"},
        // Another form gives no date.
        {"2026-03-01T14:00:00", "2026-03-01T14:00:00", "2026-03-01T14:00:00"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::intervalSinceNow(c.text), c.sinceNow) << c.text;
        EXPECT_EQ(StringUtils::textFromNow(c.text), c.fromNow) << c.text;
    }
    // The age in seconds; a future time and empty text both give zero.
    EXPECT_EQ(StringUtils::intervalFromNow("2026-03-01 15:00:00"), 3600);
    EXPECT_EQ(StringUtils::intervalFromNow("2026-03-02 15:00:00"), 0);
    EXPECT_EQ(StringUtils::intervalFromNow(""), 0);
}

TEST_F(StringUtilsDateTest, ElapsedTimeBetweenTwoDates)
{
    struct Case {
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {30, "刚刚"}, {59, "刚刚"}, {60, "1分钟前"}, {3600, "60分钟前"}, {3601, "1小时前"}, {86400, "24小时前"},
        {86401, "1天前"}, {259200, "3天前"}, {4 * 86400, "2026-03-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::intervalSinceTime(kNow, kNow + c.seconds), c.expected) << c.seconds;
    // A missing time on either side gives an empty text.
    EXPECT_EQ(StringUtils::intervalSinceTime(std::nullopt, kNow), "");
    EXPECT_EQ(StringUtils::intervalSinceTime(kNow, std::nullopt), "");
}
