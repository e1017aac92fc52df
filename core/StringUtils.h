#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class DateFormatter;
class TextView;
} // namespace platform

// Small stateless text, hash, date, file and validation operations shared by
// the whole app. Dates are seconds since the Unix epoch on platform::Clock,
// written and read in the phone's time zone; date-time texts are
// "yyyy-MM-dd HH:mm:ss". Character counts are in UTF-16 units, as the phone counts.
class StringUtils {
public:
    // Text tests and clean-up.
    static std::string trim(std::string_view text);
    // Whether the text is empty or only blanks (spaces, tabs and other space
    // separators; a line break is content). A JSON null is empty, a text is
    // tested, any other value is not empty.
    static bool isEmptyString(std::string_view text);
    // Only a JSON value itself comes here; a text goes to the overload above.
    template <std::same_as<nlohmann::json> Json>
    static bool isEmptyString(const Json& value)
    {
        return value.is_null() || (value.is_string() && isEmptyString(value.template get_ref<const std::string&>()));
    }
    // Whether something other than decimal digits is in the text.
    static bool isPureNumandCharacters(std::string_view text);
    // The text's weight in half-width units: 1 per UTF-16 unit of a character
    // below 128 or a blank, 2 per unit of any other character.
    static int charCountOfString(std::string_view text);
    // The text's length in bytes in the GB 18030 encoding.
    static int convertToInt(std::string_view text);
    // The text cut from its end to fit `limit` half-width units, then "..."
    // appended; the text itself when it fits.
    static std::string trimString(std::string_view text, int limit);
    static std::optional<std::string> changeToUTF8(const std::vector<uint8_t>& bytes);
    // In place: & < > ' " as XML entities. Nothing for a null pointer.
    static void xmlCharTransfor(std::string* text);
    // In place: every ";" becomes "^^".
    static void translateForFavoriteAndWords(std::string* text);
    static std::string translateForSystemHeadImage(std::string_view text);
    // The height of the text in the text view's font, wrapped by words to the
    // view's content width less 16, plus 16.
    static double heightForTextView(const platform::TextView& textView, std::string_view text);

    // MD5 of the UTF-8 bytes as 32 upper-case hex digits: the form passwords travel in.
    static std::string md5(std::string_view text);
    // A new random UUID, upper-case, 36 characters.
    static std::string createUUID();
    static std::string uuid();
    // The phone's model name from its hardware model identifier ("iPhone4,1" is
    // "iPhone 4s"); an identifier of no known model as it is.
    static std::string getMachinaName();

    // The app's one writer and reader of "yyyy-MM-dd" and of "yyyy-MM-dd
    // HH:mm:ss": every date with a year goes through these two, so that a
    // week-based year ("YYYY", which ICU writes as the next year in the last
    // days of December) has one place to slip into and one test to meet.
    static const platform::DateFormatter& getDateFormatter();
    static const platform::DateFormatter& getFullDateFormatter();
    static std::string pathTime(double date);
    // The date in `format`, or as "yyyy-MM-dd HH:mm:ss" without one.
    static std::string getDateString(double date, std::optional<std::string_view> format);
    static int getDaysFromYear(int year, int month);
    // Relative text for a time in seconds since 1970: "59秒前", "3小时前", ...
    static std::string timestamp(std::int64_t seconds);
    // Seconds from a date-time text to now; 0 for an empty text or a future time.
    static double intervalFromNow(std::string_view dateTime);
    static std::string textFromNow(std::string_view dateTime);
    static std::string intervalSinceNow(std::string_view dateTime);
    static std::string intervalSinceTime(std::optional<double> earlier, std::optional<double> later);

    // Size of the entry itself, a link not followed; 0 when it cannot be read.
    static std::uint64_t fileSizeAtPath(const std::filesystem::path& path);
    // Sum of the sizes of every entry below a folder; 0 when it does not exist.
    static std::uint64_t getFileSize(const std::filesystem::path& folder);
    // The name a URL's last part gives, with its query value in front: ".../y.png?ver=3" is "3y.png".
    static std::optional<std::string> getFilenameFromUrl(std::string_view url);
    // A picture's bytes: a bare file name from Documents/DCIM, or a URL through
    // the cache in Documents/cache, downloaded (blocking) when not cached and the
    // picture switch allows it.
    static std::optional<std::vector<uint8_t>> getNSDataFromUrl(std::string_view url);

    static bool isMobileNumber(std::string_view text);
    static bool isEmailAddress(std::string_view text);
};
