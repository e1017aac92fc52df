#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>

namespace platform {

// The picture addresses that failed in this run, so that a row coming back
// into view does not ask for them again. A failure for good (an HTTP error, a
// reply refused or that is no picture) is remembered at once; one that may
// pass (a time-out, a dropped connection) only the second time, so that such
// an address is asked for once more. A picture that arrives clears its
// address. Held in memory only, counted by the length of the addresses within
// a budget, the oldest noted forgotten first (and then asked for once more).
// Main thread only.
class FailedImageAddresses {
public:
    enum class Failure { kForGood, kMayPass };

    // Whether the address is not to be asked for again.
    bool remembered(const std::string& url) const;
    void note(const std::string& url, Failure failure);
    void forget(const std::string& url);
    void clear();
    std::size_t count() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

    static constexpr std::size_t kBudgetBytes = 256u << 10;
    // What an address costs besides its own length: its place in the two lists.
    static constexpr std::size_t kEntryBytes = 96;

private:
    struct Entry;
    using Entries = std::map<std::string, Entry>;
    struct Entry {
        bool forGood = false;
        std::list<Entries::iterator>::iterator position;
    };
    void erase(Entries::iterator it);

    Entries entries_;
    std::list<Entries::iterator> noted_; // oldest first
    std::size_t bytes_ = 0;
};

} // namespace platform
