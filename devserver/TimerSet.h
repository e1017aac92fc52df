#pragma once

#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace devserver {

// One thing an event loop waits for the time of, kept inside what it times
// (a connection, the listener), so that timing it never allocates.
struct TimerEntry {
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kUnscheduled = std::numeric_limits<std::size_t>::max();

    Clock::time_point due{};
    std::size_t slot = kUnscheduled;

    bool scheduled() const { return slot != kUnscheduled; }
};

// Every deadline of one event loop in one ordered set, a binary heap of the
// entries it times (as libuv's timer heap): the loop sleeps until the
// earliest one, never scans what is not due, and an entry moved to another
// time is moved in the heap, never added twice. A time is only ever set
// strictly later than now: one that has already come is refused, so that
// what is due is acted on, never timed again at a time the loop would take
// at once, turn after turn. Room for `capacity` entries is made up front, so
// scheduling within it never allocates. Not thread-safe: the loop's own.
class TimerSet {
public:
    using Clock = TimerEntry::Clock;

    explicit TimerSet(std::size_t capacity) { heap_.reserve(capacity); }

    // Sets the entry's time, whether it was scheduled or not; false, the entry
    // no longer scheduled, when `due` is not later than `now`: its time has
    // come, and the caller acts on it.
    [[nodiscard]] bool schedule(TimerEntry& entry, Clock::time_point due, Clock::time_point now)
    {
        if (due <= now) {
            cancel(entry);
            return false;
        }
        if (!entry.scheduled()) {
            heap_.push_back(&entry);
            entry.slot = heap_.size() - 1;
            entry.due = due;
            up(entry.slot);
            return true;
        }
        const bool earlier = due < entry.due;
        entry.due = due;
        if (earlier)
            up(entry.slot);
        else
            down(entry.slot);
        return true;
    }

    void cancel(TimerEntry& entry)
    {
        if (!entry.scheduled())
            return;
        const std::size_t slot = entry.slot;
        entry.slot = TimerEntry::kUnscheduled;
        TimerEntry* last = heap_.back();
        heap_.pop_back();
        if (last == &entry)
            return;
        heap_[slot] = last;
        last->slot = slot;
        up(slot);
        down(last->slot);
    }

    // The earliest entry, or none.
    TimerEntry* earliest() const { return heap_.empty() ? nullptr : heap_.front(); }

    // The earliest entry due at `now`, taken out of the set; none when nothing is due.
    TimerEntry* takeDue(Clock::time_point now)
    {
        TimerEntry* first = earliest();
        if (!first || first->due > now)
            return nullptr;
        cancel(*first);
        return first;
    }

    std::size_t size() const { return heap_.size(); }

private:
    void place(std::size_t slot, TimerEntry* entry)
    {
        heap_[slot] = entry;
        entry->slot = slot;
    }

    void up(std::size_t slot)
    {
        TimerEntry* entry = heap_[slot];
        while (slot > 0) {
            const std::size_t parent = (slot - 1) / 2;
            if (!(entry->due < heap_[parent]->due))
                break;
            place(slot, heap_[parent]);
            slot = parent;
        }
        place(slot, entry);
    }

    void down(std::size_t slot)
    {
        TimerEntry* entry = heap_[slot];
        const std::size_t count = heap_.size();
        for (;;) {
            std::size_t child = slot * 2 + 1;
            if (child >= count)
                break;
            if (child + 1 < count && heap_[child + 1]->due < heap_[child]->due)
                ++child;
            if (!(heap_[child]->due < entry->due))
                break;
            place(slot, heap_[child]);
            slot = child;
        }
        place(slot, entry);
    }

    std::vector<TimerEntry*> heap_;
};

} // namespace devserver
