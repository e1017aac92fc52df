#include <gtest/gtest.h>

#include <string>

#include "platform/clients/ClientEvents.h"

using platform::ClientEvents;

// A long run records without end (the analytics client alone some sixteen
// events for every article read): the record keeps its latest events, in order.
TEST(ClientEventsTest, KeepsTheLatestEventsInOrder)
{
    auto& events = ClientEvents::shared();
    const int total = static_cast<int>(ClientEvents::kKept) + 5;
    for (int i = 0; i < total; ++i)
        events.record(i % 2 == 0 ? "analytics" : "share", "event", {{"n", i}});

    auto kept = events.all();
    ASSERT_EQ(kept.size(), ClientEvents::kKept);
    EXPECT_EQ(kept.front().args["n"], 5);
    EXPECT_EQ(kept.back().args["n"], total - 1);
    EXPECT_EQ(events.lines().size(), ClientEvents::kKept);
    EXPECT_EQ(events.of("share").size() + events.of("analytics").size(), ClientEvents::kKept);
    EXPECT_EQ(events.of("analytics").back().args["n"], total - 1);
}
