#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstddef>
#include <thread>
#include <vector>

#include "devserver/ByteBudget.h"

using devserver::ByteBudget;

namespace {

// Takers that race for the last bytes of a budget never take more than it
// holds between them: whether there is room and taking it are one step.
// Every round starts its threads together at a barrier and has them take a
// byte at a time (so that they meet at the check again and again) until the
// budget refuses them, with a piece of a round's bytes already taken so that
// the race is for what is left.
TEST(ByteBudgetTest, TakersRacingForTheLastBytesNeverTakeMoreThanTheBudget)
{
    constexpr std::size_t kTotal = 4096;
    constexpr std::size_t kTakenBefore = kTotal - 512;
    constexpr int kRounds = 200;
    const unsigned takers = std::max(4u, std::thread::hardware_concurrency());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ByteBudget budget(kTotal);
        ASSERT_TRUE(budget.take(kTakenBefore));
        std::atomic<std::size_t> taken{0};
        std::barrier start(static_cast<std::ptrdiff_t>(takers));
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < takers; ++t) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                // Bounded: a budget that let a taker past it could let it take forever.
                std::size_t mine = 0;
                while (mine <= kTotal && budget.take(1))
                    ++mine;
                taken += mine;
            });
        }
        for (auto& thread : threads)
            thread.join();
        ASSERT_EQ(taken.load(), kTotal - kTakenBefore);
        ASSERT_EQ(budget.used(), kTotal);
        EXPECT_FALSE(budget.take(1));
        budget.give(kTotal);
        EXPECT_EQ(budget.used(), 0u);
    }
}

} // namespace
