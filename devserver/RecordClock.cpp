/*
 * Formats platform::Clock::now(), moved by a number of seconds where asked, with each formatter
 * built once as a function-local static.
 */
#include "devserver/RecordClock.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"

namespace devserver {

namespace {

const platform::DateFormatter& recordTimeFormat()
{
    static const platform::DateFormatter format("yyyy-MM-dd'T'HH:mm:ss");
    return format;
}

} // namespace

std::string RecordClock::now() { return later(0); }

std::string RecordClock::nowWithMilliseconds()
{
    static const platform::DateFormatter format("yyyy-MM-dd'T'HH:mm:ss.SSS");
    return format.stringFromDate(platform::Clock::now());
}

std::string RecordClock::later(double seconds) { return recordTimeFormat().stringFromDate(platform::Clock::now() + seconds); }

std::string RecordClock::day()
{
    static const platform::DateFormatter format("yyyyMMdd");
    return format.stringFromDate(platform::Clock::now());
}

std::string RecordClock::endOfDayAfter(int days)
{
    static const platform::DateFormatter format("yyyy-MM-dd");
    // The day moves in 86400-second steps and only its date is formatted, so the time is always
    // 23:59:59; with days of 30 it is the date thirty days on.
    return format.stringFromDate(platform::Clock::now() + days * 86400.0) + "T23:59:59";
}

} // namespace devserver
