/*
 * Formats and parses dates through ICU formatters, each holding its own time zone, while one
 * process-wide zone identifier and a generation counter say which zone is current. setTimeZone()
 * changes the identifier and raises the generation. Each formatter compares the generation it last
 * saw on every call and adopts the new zone lazily under its own mutex. Seconds become ICU
 * milliseconds by multiplying by 1000, and back by dividing.
 */
#include "platform/foundation/DateFormatter.h"

#include <atomic>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

// The app speaks Chinese; the phone's locale decides the short styles.
const icu::Locale& appLocale()
{
    static const icu::Locale locale("zh", "CN");
    return locale;
}

std::mutex zoneMutex;
std::string zoneIdentifier; // empty: the system's zone
// Starts at 1 while each formatter remembers 0, so a formatter's first call always adopts the
// current zone.
std::atomic<unsigned> zoneGeneration{1};

std::unique_ptr<icu::TimeZone> currentZone()
{
    std::lock_guard lock(zoneMutex);
    if (zoneIdentifier.empty()) {
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
    }
    return std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneIdentifier)));
}

} // namespace

DateFormatter::DateFormatter(std::string_view pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        appLocale(), status);
    if (U_FAILURE(status)) {
        // A pattern ICU cannot read writes nothing rather than failing the caller.
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), appLocale(), status);
    }
    // Parsing rejects out-of-range fields, such as a 13th month, instead of rolling them over into
    // the next unit.
    format->setLenient(false);
    format_ = std::move(format);
}

DateFormatter::DateFormatter(std::unique_ptr<icu::DateFormat> format)
    : format_(std::move(format))
{
}

DateFormatter::~DateFormatter() = default;

std::unique_ptr<DateFormatter> DateFormatter::shortStyle()
{
    // ICU may give no format here; format_ is then null and the `!format_` checks make both calls
    // return nothing.
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kShort, appLocale()));
    return std::unique_ptr<DateFormatter>(new DateFormatter(std::move(format)));
}

void DateFormatter::adoptCurrentZone() const
{
    // If setTimeZone() runs between this load and the adoption, the older number is kept and the
    // zone is adopted again on the next call.
    unsigned generation = zoneGeneration.load();
    if (generation != zoneGeneration_ && format_) {
        // adoptTimeZone takes ownership, hence release().
        format_->adoptTimeZone(currentZone().release());
        zoneGeneration_ = generation;
    }
}

std::string DateFormatter::stringFromDate(double date) const
{
    std::lock_guard lock(mutex_);
    if (!format_) {
        return {};
    }
    adoptCurrentZone();
    icu::UnicodeString text;
    format_->format(date * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<double> DateFormatter::dateFromString(std::string_view text) const
{
    std::lock_guard lock(mutex_);
    if (!format_) {
        return std::nullopt;
    }
    adoptCurrentZone();
    icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    UDate date = format_->parse(source, position);
    // A set error index means no date was read; an index short of the length means trailing text,
    // which is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length()) {
        return std::nullopt;
    }
    return date / 1000.0;
}

void DateFormatter::setTimeZone(std::string_view identifier)
{
    {
        std::lock_guard lock(zoneMutex);
        zoneIdentifier = identifier;
    }
    // Raised only after the identifier is written, so a formatter that sees the new number reads
    // the new identifier.
    ++zoneGeneration;
}

unsigned DateFormatter::timeZoneGeneration()
{
    return zoneGeneration.load();
}

std::string DateFormatter::timeZone()
{
    icu::UnicodeString id;
    // Asks for the zone afresh each time rather than going through any formatter.
    currentZone()->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

} // namespace platform
