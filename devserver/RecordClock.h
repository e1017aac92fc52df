#pragma once

#include <string>

namespace devserver {

// The times the stand-in writes into the records it makes (a comment's or a
// review's date, an order's creation, payment and voucher validity, an order
// number's day), read from platform::Clock: the runner's real clock, a test's
// virtual one. Written as the account server writes its times, in the phone's
// time zone, which is the one the app reads them in.
class RecordClock {
public:
    // "yyyy-MM-ddTHH:mm:ss" of now.
    static std::string now();
    // "yyyy-MM-ddTHH:mm:ss.SSS" of now, as the coin store writes its times.
    static std::string nowWithMilliseconds();
    // "yyyy-MM-ddTHH:mm:ss" of now moved by `seconds`.
    static std::string later(double seconds);
    // "yyyyMMdd" of today, as an order number starts.
    static std::string day();
    // "yyyy-MM-ddT23:59:59" of the day `days` after today: the last moment a
    // voucher bought now is good.
    static std::string endOfDayAfter(int days);
};

} // namespace devserver
