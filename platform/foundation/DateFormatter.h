#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

namespace platform {

// Writes and reads dates (seconds since the Unix epoch, as platform::Clock
// gives them) with the phone's date patterns ("yyyy-MM-dd HH:mm:ss") or its
// short date and time styles, in the app's locale and in the phone's time
// zone. The time zone is the system's unless set; tests set a fixed one. A
// formatter may be shared between threads.
class DateFormatter {
public:
    explicit DateFormatter(std::string_view pattern);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    // The phone's short date style followed by its short time style.
    static std::unique_ptr<DateFormatter> shortStyle();

    std::string stringFromDate(double date) const;
    // The date a whole text stands for; nothing when the text, all of it, does
    // not follow the pattern.
    std::optional<double> dateFromString(std::string_view text) const;

    // The phone's time zone by its identifier ("Asia/Shanghai"); an unknown
    // identifier reads as GMT. An empty identifier returns to the system's zone.
    static void setTimeZone(std::string_view identifier);
    static std::string timeZone();
    // Raised by every setTimeZone(), so that a date remembered from a text read
    // in the former zone can be told stale without asking for the zone.
    static unsigned timeZoneGeneration();

private:
    explicit DateFormatter(std::unique_ptr<icu::DateFormat> format);
    // Brings the format to the current time zone; called with the mutex held.
    void adoptCurrentZone() const;

    mutable std::mutex mutex_;
    std::unique_ptr<icu::DateFormat> format_;
    mutable unsigned zoneGeneration_ = 0;
};

} // namespace platform
