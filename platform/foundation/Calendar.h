#pragma once

namespace platform {

// The phone's Gregorian calendar in the phone's time zone (the zone that
// DateFormatter uses).
class Calendar {
public:
    // The span between two dates (seconds since the Unix epoch) in whole
    // calendar units, largest first: months are taken out before days, so
    // `day` stays below the length of a month. Every unit has the sign of
    // `to - from`, and what is left below a second is dropped.
    struct Components {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    static Components difference(double from, double to);
};

} // namespace platform
