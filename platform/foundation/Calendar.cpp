#include "platform/foundation/Calendar.h"

#include <memory>
#include <string>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "platform/foundation/DateFormatter.h"

namespace platform {

Calendar::Components Calendar::difference(double from, double to)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::string zone = DateFormatter::timeZone();
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)), status);
    if (U_FAILURE(status))
        return {};
    calendar.setTime(from * 1000.0, status);
    // Each difference moves the calendar on by the units it counted, so the
    // next, smaller unit counts only what is left.
    const UDate target = to * 1000.0;
    Components parts;
    parts.year = calendar.fieldDifference(target, UCAL_YEAR, status);
    parts.month = calendar.fieldDifference(target, UCAL_MONTH, status);
    parts.day = calendar.fieldDifference(target, UCAL_DATE, status);
    parts.hour = calendar.fieldDifference(target, UCAL_HOUR_OF_DAY, status);
    parts.minute = calendar.fieldDifference(target, UCAL_MINUTE, status);
    parts.second = calendar.fieldDifference(target, UCAL_SECOND, status);
    if (U_FAILURE(status))
        return {};
    return parts;
}

} // namespace platform
