#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>

namespace platform {

// The picture addresses that failed in this run, each kept for what its
// failure says, so that a row coming back into view does not ask for them
// again and again.
//
// - A failure for the run (404, 410, a reply that is no picture or does not
//   decode, one over a limit) will come again: the address is not asked for
//   again in this run.
// - A passing failure (a 5xx, 408, 429, a time-out, a dropped connection,
//   any other reply or fault) may be gone at the next try: the address is
//   asked for again at its next show once a wait has passed, kFirstWait
//   seconds after the first failure, twice as long after each further one,
//   and never more than kLongestWait: 2, 4, 8, 16, 32, 60, 60, ... seconds.
//
// Times are the app's clock (Clock::now()), which follows the wall clock: a
// wait whose end lies further ahead than the wait itself (the clock was set
// back after the failure) counts as passed, so that no wait outlasts
// kLongestWait whatever the clock does. A picture that arrives clears its
// address, and clear() forgets them all (the settings' "清除缓存" does).
// Held in memory only, counted by the length of the addresses within a
// budget, the oldest noted forgotten first (and then asked for again).
// Main thread only.
class FailedImageAddresses {
public:
    enum class Failure { kForTheRun, kPassing };

    // Whether the address is not to be asked for at `now`.
    bool remembered(const std::string& url, double now) const;
    void note(const std::string& url, Failure failure, double now);
    void forget(const std::string& url);
    void clear();
    std::size_t count() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

    // The wait after the `failures`-th passing failure in a row of one address.
    static double waitAfter(int failures);

    static constexpr double kFirstWait = 2;
    static constexpr double kLongestWait = 60;
    static constexpr std::size_t kBudgetBytes = 256u << 10;
    // What an address costs besides its own length: its place in the two lists.
    static constexpr std::size_t kEntryBytes = 96;

private:
    struct Entry;
    using Entries = std::map<std::string, Entry>;
    struct Entry {
        bool forTheRun = false;
        int passingFailures = 0;
        double askAgainAt = 0;
        double wait = 0;
        std::list<Entries::iterator>::iterator position;
    };
    void erase(Entries::iterator it);

    Entries entries_;
    std::list<Entries::iterator> noted_; // oldest first
    std::size_t bytes_ = 0;
};

} // namespace platform
