/*
 * Gathers the app's text, date, file and device helpers behind StringUtils statics, many of them
 * thin wrappers over ICU, OpenSSL, libuuid, std::filesystem and the platform layer. One UTF-8
 * walker feeds both charCountOfString and trimString, so the two weigh a text the same way. The
 * full and date-only formatters are built once and shared by the date texts. getNSDataFromUrl ties
 * the file helpers together: it reads a local picture from the documents folder and a remote one
 * from a hash-named cache file. Only a missing cache entry leads to a blocking download, which
 * then refills that cache file.
 */
#include "core/StringUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include <openssl/evp.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>
#include <uuid/uuid.h>

#include "core/ConnectionManager.h"
#include "core/NSString_CreateNewString.h"
#include "core/UIDevice_machine.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/TextView.h"

namespace {

// The largest file getNSDataFromUrl downloads.
constexpr std::size_t kMaxDownloadBytes = 32u << 20;

// Calls `visit(codePoint, utf16Units)` for each character of a UTF-8 text. A
// byte that is not valid UTF-8 is one unit of its own, as the text helpers count it.
template <class Visit>
void forEachCharacter(std::string_view text, Visit visit)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        // U8_NEXT moves i past one character and yields a negative code point for an ill-formed
        // sequence.
        U8_NEXT(bytes, i, length, c);
        // The visitor also gets the character's byte start and end, and two UTF-16 units for a
        // code point above U+FFFF.
        visit(c, start, i, c > 0xFFFF ? 2 : 1);
    }
}

// The weight of one UTF-16 unit of a character.
int unitWeight(UChar32 c)
{
    // ASCII and blank characters weigh 1; every other character, including the negative code point
    // of a bad byte, weighs 2.
    return (c >= 0 && c < 128) || (c >= 0 && u_isblank(c)) ? 1 : 2;
}

std::string hexDigest(const EVP_MD* type, std::string_view text)
{
    // EVP_MAX_MD_SIZE fits any digest, and size reports the real length: 16 bytes for MD5, 32 for
    // SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A failed digest gives an empty text.
    if (EVP_Digest(text.data(), text.size(), digest, &size, type, nullptr) != 1) {
        return {};
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size * 2);
    // Each byte becomes two uppercase hex digits, high nibble first, so an MD5 comes out as 32
    // characters.
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

// "%f" of a count with its last seven characters cut off: the count's whole part.
std::string wholePart(double count)
{
    char buffer[64];
    // %f writes six decimals after the point, so the last seven characters are the point and the
    // fraction: 2.5 prints as 2.500000 and yields 2.
    int n = std::snprintf(buffer, sizeof buffer, "%f", count);
    if (n <= 7) {
        return "0";
    }
    return std::string(buffer, static_cast<std::size_t>(n) - 7);
}

bool matchesWhole(const char* pattern, std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    // The pattern is compiled anew on every call, and a pattern ICU refuses makes the match false.
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), error, status));
    if (U_FAILURE(status)) {
        return false;
    }
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status)) {
        return false;
    }
    // matches() succeeds only when the whole input matches, not just a part of it.
    bool whole = matcher->matches(status);
    return U_SUCCESS(status) && whole;
}

std::optional<std::vector<uint8_t>> readBytes(const std::filesystem::path& path)
{
    // A file that cannot be read gives no value at all, as distinct from an empty vector.
    std::optional<std::string> contents = platform::AtomicFile::read(path);
    if (!contents) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(contents->begin(), contents->end());
}

double now()
{
    return platform::Clock::now();
}

} // namespace

std::string StringUtils::trim(std::string_view text)
{
    return platform::text::trim(text);
}

bool StringUtils::isEmptyString(std::string_view text)
{
    // An empty text has no characters and so counts as blank, while a bad byte is never blank.
    bool blank = true;
    forEachCharacter(text, [&](UChar32 c, int32_t, int32_t, int) {
        if (c < 0 || !u_isblank(c)) {
            blank = false;
        }
    });
    return blank;
}

bool StringUtils::isPureNumandCharacters(std::string_view text)
{
    return !NSString_CreateNewString::isPureNumbersCharacters(text);
}

int StringUtils::charCountOfString(std::string_view text)
{
    int count = 0;
    // Each UTF-16 unit counts its character's weight: "a你" counts 1 + 2 = 3, and a character above
    // U+FFFF counts 2 x 2 = 4.
    forEachCharacter(text, [&](UChar32 c, int32_t, int32_t, int units) { count += unitWeight(c) * units; });
    return count;
}

int StringUtils::convertToInt(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    // The result is the text's length in bytes once encoded as GB18030; a converter that cannot be
    // opened gives 0.
    UConverter* converter = ucnv_open("gb18030", &status);
    if (U_FAILURE(status)) {
        return 0;
    }
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Asking with no room gives the length the whole text needs.
    int32_t length = ucnv_fromUChars(converter, nullptr, 0, unicode.getBuffer(), unicode.length(), &status);
    ucnv_close(converter);
    // The overflow status is the expected outcome of the zero-size call, so its length is kept;
    // any other failure gives 0.
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status) ? length : 0;
}

std::string StringUtils::trimString(std::string_view text, int limit)
{
    // The limit is in the weights of charCountOfString, and a text within it comes back whole with
    // no ellipsis.
    int weight = charCountOfString(text);
    if (weight <= limit) {
        return std::string(text);
    }
    // Where each character starts and what it weighs, so whole characters come
    // off the end: cutting a surrogate pair in two would leave broken text.
    struct Character {
        int32_t start;
        int weight;
    };
    std::vector<Character> characters;
    forEachCharacter(text, [&](UChar32 c, int32_t start, int32_t, int units) {
        characters.push_back({start, unitWeight(c) * units});
    });
    // Characters come off the end until at least the excess is gone: "abc你好" weighs 7, so a limit
    // of 5 drops "好" (weight 2) and returns "abc你...".
    int excess = weight - limit;
    int removed = 0;
    std::size_t keep = characters.size();
    while (keep > 0 && removed < excess) {
        --keep;
        removed += characters[keep].weight;
    }
    // The text is cut at the byte where the first dropped character starts; with no characters at
    // all (an empty text and a negative limit) nothing is cut.
    std::size_t end = keep < characters.size() ? static_cast<std::size_t>(characters[keep].start) : text.size();
    return std::string(text.substr(0, end)) + "...";
}

std::optional<std::string> StringUtils::changeToUTF8(const std::vector<uint8_t>& bytes)
{
    return platform::text::decodeAsUtf8(bytes);
}

void StringUtils::xmlCharTransfor(std::string* text)
{
    if (!text) {
        return;
    }
    // One pass, so the entities written are never escaped again.
    std::string out;
    out.reserve(text->size());
    // Only these five characters change; every other byte, including those of multibyte UTF-8
    // characters, is copied as it is.
    for (char c : *text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    *text = std::move(out);
}

void StringUtils::translateForFavoriteAndWords(std::string* text)
{
    // A null pointer is left alone.
    if (!text) {
        return;
    }
    std::string out;
    out.reserve(text->size());
    for (char c : *text) {
        // Each semicolon becomes two carets, so "a;b" becomes "a^^b".
        if (c == ';') {
            out += "^^";
        } else {
            out.push_back(c);
        }
    }
    *text = std::move(out);
}

std::string StringUtils::translateForSystemHeadImage(std::string_view text)
{
    if (text.empty()) {
        // An empty text names the default avatar.
        return "Avatar1.png";
    }
    static constexpr std::string_view local = "loc://";
    if (auto at = text.find(local); at != std::string_view::npos) {
        return std::string(text.substr(at + local.size()));
    }
    return std::string(text);
}

double StringUtils::heightForTextView(const platform::TextView& textView, std::string_view text)
{
    // A text view 216 wide measures the text in a width of 200 and returns the measured height
    // plus 16.
    const double width = textView.contentSize().width - 16;
    return platform::TextMeasure::size(std::string(text), textView.font(), width).height + 16;
}

std::string StringUtils::md5(std::string_view text)
{
    return hexDigest(EVP_md5(), text);
}

std::string StringUtils::createUUID()
{
    uuid_t id;
    uuid_generate_random(id);
    char text[37];
    // uuid_unparse_upper writes 36 uppercase characters and a terminating NUL, which the 37-byte
    // buffer just holds.
    uuid_unparse_upper(id, text);
    return text;
}

std::string StringUtils::uuid()
{
    return createUUID();
}

std::string StringUtils::getMachinaName()
{
    const std::string machine = UIDevice_machine::machine();
    struct Row {
        std::string_view identifier;
        std::string_view name;
        bool whole;
    };
    // Rows are tried in order and the first match wins. Most rows match as a substring, so
    // "iPhone3,1" gives "iPhone 4", while the simulator rows need the whole identifier.
    static constexpr Row rows[] = {
        {"iPod2", "iPod 2", false},          {"iPod3", "iPod 3", false},
        {"iPod4,1", "iPod 4", false},        {"iPod5", "iPod 5", false},
        {"iPhone1,2", "iPhone 3", false},    {"iPhone2,1", "iPhone 3GS", false},
        {"iPhone3", "iPhone 4", false},      {"iPhone4", "iPhone 4s", false},
        {"iPhone5", "iPhone 5", false},      {"iPad1", "iPad 1", false},
        {"iPad2", "iPad 2", false},          {"i386", "iPhone Simulator", true},
        {"x86_64", "iPhone Simulator", true},
    };
    for (const Row& row : rows) {
        if (row.whole ? machine == row.identifier : machine.find(row.identifier) != std::string::npos) {
            return std::string(row.name);
        }
    }
    // An identifier that matches no row is returned as reported.
    return machine;
}

const platform::DateFormatter& StringUtils::getDateFormatter()
{
    // Built on the first call and shared by every later caller; C++ runs that first construction
    // once, even across threads.
    static const platform::DateFormatter formatter("yyyy-MM-dd");
    return formatter;
}

const platform::DateFormatter& StringUtils::getFullDateFormatter()
{
    static const platform::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    return formatter;
}

std::string StringUtils::pathTime(double date)
{
    return getFullDateFormatter().stringFromDate(date);
}

std::string StringUtils::getDateString(double date, std::optional<std::string_view> format)
{
    if (!format)
        return getFullDateFormatter().stringFromDate(date);
    // A given format builds a new formatter for this call alone.
    return platform::DateFormatter(*format).stringFromDate(date);
}

int StringUtils::getDaysFromYear(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        // February, and any number outside 1 to 12, takes the leap-year rule: 2000 gives 29, 1900
        // gives 28, and 2024 gives 29.
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    }
}

std::string StringUtils::timestamp(std::int64_t seconds)
{
    std::int64_t elapsed = static_cast<std::int64_t>(now()) - seconds;
    // A time still to come counts as 0 seconds ago.
    if (elapsed < 0) {
        elapsed = 0;
    }
    // Each count is rounded down, so 7199 seconds is 1 hour.
    if (elapsed < 60) {
        return std::to_string(elapsed) + "秒前";
    }
    if (elapsed < 3600) {
        return std::to_string(elapsed / 60) + "分钟前";
    }
    if (elapsed < 86400) {
        return std::to_string(elapsed / 3600) + "小时前";
    }
    if (elapsed < 604800) {
        return std::to_string(elapsed / 86400) + "天前";
    }
    if (elapsed < 2419200) {
        return std::to_string(elapsed / 604800) + "周前";
    }
    // From 28 days on (2419200 s), the date itself is shown in the platform's short style, through
    // a formatter built once.
    static const auto relative = platform::DateFormatter::shortStyle();
    return relative->stringFromDate(static_cast<double>(seconds));
}

double StringUtils::intervalFromNow(std::string_view dateTime)
{
    if (dateTime.empty()) {
        return 0;
    }
    // A text in another form gives no date, and is measured from 1970.
    double interval = now() - getFullDateFormatter().dateFromString(dateTime).value_or(0.0);
    return interval > 0 ? interval : 0;
}

std::string StringUtils::textFromNow(std::string_view dateTime)
{
    if (dateTime.empty()) {
        return {};
    }
    double interval = intervalFromNow(dateTime);
    // An interval of 0, meaning a date now or still to come, shows the current clock time instead
    // of the date's.
    if (interval == 0) {
        return platform::DateFormatter("HH:mm").stringFromDate(now());
    }
    double date = getFullDateFormatter().dateFromString(dateTime).value_or(0.0);
    // Days are fractional. Up to 86400 s only the time shows, and up to 365 days the month and day
    // are added. Older dates come back unchanged, and so do texts the formatter cannot read, since
    // intervalFromNow measures those from 1970.
    double days = interval / 86400;
    if (days <= 1) {
        return platform::DateFormatter("HH:mm").stringFromDate(date);
    }
    if (days <= 365) {
        return platform::DateFormatter("MM-dd HH:mm").stringFromDate(date);
    }
    return std::string(dateTime);
}

std::string StringUtils::intervalSinceNow(std::string_view dateTime)
{
    auto date = getFullDateFormatter().dateFromString(dateTime);
    if (date) {
        // Under a minute shows 1, and later counts are cut to whole units by wholePart, so 150 s
        // gives 2 minutes.
        double elapsed = now() - *date;
        if (elapsed < 3600) {
            return (elapsed < 60 ? std::string("1") : wholePart(elapsed / 60)) + "分钟前";
        }
        if (elapsed < 86400) {
            return wholePart(elapsed / 3600) + "小时前";
        }
        if (elapsed < 864000) {
            return wholePart(elapsed / 86400) + "天前";
        }
    }
    // From 10 days on (864000 s), and for a text the formatter cannot read, the text is cut at its
    // first blank, which leaves the date of a full date-time. A text with no blank is returned
    // whole.
    return std::string(dateTime.substr(0, dateTime.find(' ')));
}

std::string StringUtils::intervalSinceTime(std::optional<double> earlier, std::optional<double> later)
{
    // Either time missing gives an empty text.
    if (!earlier || !later) {
        return {};
    }
    // The patterns are keys of the localized strings, which are the texts
    // themselves unless the bundle says otherwise.
    auto counted = [](std::string_view pattern, double count) {
        std::string text = platform::Bundle::localizedString(pattern);
        // Only the first %@ is replaced.
        if (auto at = text.find("%@"); at != std::string::npos) {
            text.replace(at, 2, wholePart(count));
        }
        return text;
    };
    double elapsed = *later - *earlier;
    std::string text;
    // The bounds are inclusive: exactly 3600 s reads as 60 minutes and exactly 86400 s as 24
    // hours. Past 3 days (259200 s), the earlier time's date is shown.
    if (elapsed <= 3600) {
        text = elapsed < 60 ? platform::Bundle::localizedString("刚刚") : counted("%@分钟前", elapsed / 60);
    } else if (elapsed <= 86400) {
        text = counted("%@小时前", elapsed / 3600);
    } else if (elapsed <= 259200) {
        text = counted("%@天前", elapsed / 86400);
    } else {
        text = getDateFormatter().stringFromDate(*earlier);
    }
    // An empty localized text becomes one blank, so once both times are given the result is never
    // empty.
    return text.empty() ? " " : text;
}

std::uint64_t StringUtils::fileSizeAtPath(const std::filesystem::path& path)
{
    struct stat info {};
    // lstat measures a symbolic link itself, not its target, and a path that cannot be examined
    // counts 0.
    if (::lstat(path.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t StringUtils::getFileSize(const std::filesystem::path& folder)
{
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        return 0;
    }
    std::uint64_t total = 0;
    // Symbolic links to directories are not followed and unreadable folders are skipped. Every
    // entry, directories included, adds its own lstat size, and an iteration error ends the sum
    // with what was counted so far.
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        total += fileSizeAtPath(it->path());
    }
    return total;
}

std::optional<std::string> StringUtils::getFilenameFromUrl(std::string_view url)
{
    if (url.empty()) {
        return std::nullopt;
    }
    // The name is what follows the last slash. A query's value after its first '=' (or the whole
    // query, when it has no '=') goes in front: ".../pic.jpg?id=42" gives "42pic.jpg".
    std::string_view last = url.substr(url.rfind('/') == std::string_view::npos ? 0 : url.rfind('/') + 1);
    std::vector<std::string> parts = platform::text::split(last, "?");
    std::string name = parts[0];
    if (parts.size() > 1) {
        std::vector<std::string> query = platform::text::split(parts[1], "=");
        name = (query.size() > 1 ? query[1] : parts[1]) + name;
    }
    return name;
}

std::optional<std::vector<uint8_t>> StringUtils::getNSDataFromUrl(std::string_view url)
{
    // A blank or empty address gives nothing.
    if (isEmptyString(url)) {
        return std::nullopt;
    }
    const std::filesystem::path documents = platform::AppPaths::documents();
    bool remote = platform::text::startsWith(url, "http:") || platform::text::startsWith(url, "https:");
    // A non-web address of at least six UTF-16 units is read from Documents/DCIM.
    if (!remote && platform::text::utf16Length(url) >= 6) {
        // A bare file name of a local picture; anything that could leave the
        // folder is refused.
        if (url.find('/') != std::string_view::npos || url.find("..") != std::string_view::npos) {
            return std::nullopt;
        }
        return readBytes(documents / "DCIM" / std::string(url));
    }

    // Named from a hash of the whole URL, so pictures of the same file name at
    // different addresses never share a cache file.
    const std::filesystem::path cacheFile = documents / "cache" / hexDigest(EVP_sha256(), url);
    // An empty cache file is ignored, and a cache file that cannot be read also falls through to
    // the download.
    if (fileSizeAtPath(cacheFile) >= 1) {
        if (auto cached = readBytes(cacheFile)) {
            return cached;
        }
    }
    // With the downloadPictureFlg setting "open" and checkNetwork() returning 1, nothing is
    // downloaded and only cached pictures are returned.
    if (platform::UserDefaults::standard().stringForKey("downloadPictureFlg").value_or("") == "open" &&
        ConnectionManager::checkNetwork() == 1) {
        return std::nullopt;
    }

    auto request = platform::FormRequest::create(std::string(url));
    request->setRequestMethod("GET");
    // A file, not a JSON reply: a larger limit than the client's default.
    request->setMaxResponseBytes(kMaxDownloadBytes);
    // The request blocks the calling thread until the reply arrives or an error ends it.
    request->startSynchronous();
    // Only a good reply is a picture: an error page kept in the cache would
    // stand in for the picture for good.
    int status = request->responseStatusCode();
    if (request->error().code != 0 || status < 200 || status > 299 || request->responseData().empty()) {
        return std::nullopt;
    }
    const auto data = request->responseData();
    std::vector<uint8_t> bytes(data.begin(), data.end());
    std::error_code error;
    // The bytes are returned whether or not the cache folder and file could be written; a missing
    // cache file only means a new download next time.
    std::filesystem::create_directories(cacheFile.parent_path(), error);
    platform::AtomicFile::write(cacheFile, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644);
    return bytes;
}

bool StringUtils::isMobileNumber(std::string_view text)
{
    // The whole text must be eleven digits: a 1, a digit from 2 to 9, then nine more digits.
    return matchesWhole("^1([2-9])\\d{9}$", text);
}

bool StringUtils::isEmailAddress(std::string_view text)
{
    // An empty text is refused before the pattern is compiled.
    if (text.empty()) {
        return false;
    }
    return matchesWhole("^\\w+((\\-\\w+)|(\\.\\w+))*@[A-Za-z0-9]+((\\.|\\-)[A-Za-z0-9]+)*.[A-Za-z0-9]+$", text);
}
