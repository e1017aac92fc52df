#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "devserver/TimerSet.h"

using devserver::TimerEntry;
using devserver::TimerSet;

namespace {

using Clock = TimerSet::Clock;

Clock::time_point at(int milliseconds)
{
    return Clock::time_point{} + std::chrono::milliseconds(milliseconds);
}

// What the set gives, earliest first, as the loop takes what is due: the
// index of each entry, until nothing is due at `until`.
std::vector<std::size_t> taken(TimerSet& timers, const std::vector<TimerEntry>& entries, Clock::time_point until)
{
    std::vector<std::size_t> order;
    while (TimerEntry* due = timers.takeDue(until)) {
        EXPECT_FALSE(due->scheduled());
        order.push_back(static_cast<std::size_t>(due - entries.data()));
    }
    return order;
}

// Whatever was scheduled, cancelled or moved, the set gives its entries by
// their times: each change moves the one entry it touches within the heap
// and leaves the others in order, wherever in the heap the entry sat. Every
// change is made to every entry in turn, of sets scheduled in several
// orders, so that the entry changed sits at the heap's top, in its middle
// and at its end, and the one moved into its place must rise or sink.
TEST(TimerSetTest, EntriesComeInOrderOfTheirTimesAfterAnyChange)
{
    constexpr std::size_t kEntries = 13;
    struct Case {
        const char* name;
        // Changes entry `which` of `entries`; false when it is no longer scheduled.
        std::function<bool(TimerSet&, std::vector<TimerEntry>&, std::size_t which)> change;
    };
    const Case cases[] = {
        {"cancelled", [](TimerSet& timers, std::vector<TimerEntry>& entries, std::size_t which) {
             timers.cancel(entries[which]);
             return false;
         }},
        {"cancelled twice", [](TimerSet& timers, std::vector<TimerEntry>& entries, std::size_t which) {
             timers.cancel(entries[which]);
             timers.cancel(entries[which]);
             return false;
         }},
        {"set earlier than all", [](TimerSet& timers, std::vector<TimerEntry>& entries, std::size_t which) {
             timers.schedule(entries[which], at(-5));
             return true;
         }},
        {"set later than all", [](TimerSet& timers, std::vector<TimerEntry>& entries, std::size_t which) {
             timers.schedule(entries[which], at(10000));
             return true;
         }},
        {"set a little earlier", [](TimerSet& timers, std::vector<TimerEntry>& entries, std::size_t which) {
             timers.schedule(entries[which], entries[which].due - std::chrono::milliseconds(25));
             return true;
         }},
        {"set a little later", [](TimerSet& timers, std::vector<TimerEntry>& entries, std::size_t which) {
             timers.schedule(entries[which], entries[which].due + std::chrono::milliseconds(25));
             return true;
         }},
        {"cancelled and scheduled again", [](TimerSet& timers, std::vector<TimerEntry>& entries, std::size_t which) {
             timers.cancel(entries[which]);
             timers.schedule(entries[which], at(55));
             return true;
         }},
    };
    // The orders the entries are first scheduled in: rising, falling, and shuffled.
    std::vector<std::vector<int>> orders;
    std::vector<int> rising(kEntries);
    std::iota(rising.begin(), rising.end(), 0);
    orders.push_back(rising);
    orders.emplace_back(rising.rbegin(), rising.rend());
    std::mt19937 shuffler(94);
    for (int i = 0; i < 4; ++i) {
        std::shuffle(rising.begin(), rising.end(), shuffler);
        orders.push_back(rising);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t o = 0; o < orders.size(); ++o) {
            for (std::size_t which = 0; which < kEntries; ++which) {
                SCOPED_TRACE("order " + std::to_string(o) + ", entry " + std::to_string(which));
                std::vector<TimerEntry> entries(kEntries);
                TimerSet timers(kEntries);
                // Times 10 ms apart, scheduled in the order's sequence.
                for (int rank : orders[o])
                    timers.schedule(entries[static_cast<std::size_t>(rank)], at(10 * rank));
                const bool kept = c.change(timers, entries, which);
                EXPECT_EQ(entries[which].scheduled(), kept);
                EXPECT_EQ(timers.size(), kept ? kEntries : kEntries - 1);

                std::vector<std::size_t> expected;
                for (std::size_t i = 0; i < kEntries; ++i)
                    if (i != which || kept)
                        expected.push_back(i);
                std::stable_sort(expected.begin(), expected.end(),
                                 [&](std::size_t a, std::size_t b) { return entries[a].due < entries[b].due; });
                ASSERT_NE(timers.earliest(), nullptr);
                EXPECT_EQ(timers.earliest(), &entries[expected.front()]);
                // Taken in two steps: what is due halfway, then the rest.
                const Clock::time_point halfway = entries[expected[expected.size() / 2]].due;
                std::vector<std::size_t> order = taken(timers, entries, halfway);
                for (std::size_t i : order)
                    EXPECT_LE(entries[i].due, halfway);
                const std::vector<std::size_t> rest = taken(timers, entries, at(100000));
                order.insert(order.end(), rest.begin(), rest.end());
                std::vector<Clock::time_point> dues;
                for (std::size_t i : order)
                    dues.push_back(entries[i].due);
                EXPECT_TRUE(std::is_sorted(dues.begin(), dues.end()));
                std::vector<std::size_t> sortedOrder = order;
                std::sort(sortedOrder.begin(), sortedOrder.end());
                std::vector<std::size_t> sortedExpected = expected;
                std::sort(sortedExpected.begin(), sortedExpected.end());
                EXPECT_EQ(sortedOrder, sortedExpected);
                EXPECT_EQ(timers.size(), 0u);
                EXPECT_EQ(timers.earliest(), nullptr);
            }
        }
    }
}

// Nothing is taken before its time, and an entry taken can be scheduled again.
TEST(TimerSetTest, NothingIsTakenBeforeItsTime)
{
    std::array<TimerEntry, 3> entries;
    TimerSet timers(entries.size());
    timers.schedule(entries[0], at(30));
    timers.schedule(entries[1], at(10));
    timers.schedule(entries[2], at(20));
    EXPECT_EQ(timers.takeDue(at(9)), nullptr);
    EXPECT_EQ(timers.takeDue(at(10)), &entries[1]);
    EXPECT_EQ(timers.takeDue(at(19)), nullptr);
    timers.schedule(entries[1], at(15));
    EXPECT_EQ(timers.takeDue(at(19)), &entries[1]);
    EXPECT_EQ(timers.takeDue(at(30)), &entries[2]);
    EXPECT_EQ(timers.takeDue(at(30)), &entries[0]);
    EXPECT_EQ(timers.takeDue(at(1000)), nullptr);
}

} // namespace
