#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "devserver/DoorConnection.h"
#include "devserver/TimerSet.h"

using devserver::BodyPace;
using devserver::DoorConnection;
using devserver::TimerEnd;
using devserver::TimerEntry;
using devserver::TimerSet;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;
using Phase = DoorConnection::Phase;

// A time is only ever set later than now: one that has come is refused, and
// an entry moved to it is no longer timed, so the loop acts on it rather
// than take it again at once, turn after turn.
TEST(DoorTimerTest, ATimeThatHasComeIsNeverSet)
{
    TimerSet timers(4);
    TimerEntry entry;
    TimerEntry later;
    const auto now = Clock::now();
    EXPECT_FALSE(timers.schedule(entry, now, now));
    EXPECT_FALSE(entry.scheduled());
    ASSERT_TRUE(timers.schedule(entry, now + 1ms, now));
    ASSERT_TRUE(timers.schedule(later, now + 2ms, now));
    EXPECT_FALSE(timers.schedule(entry, now - 1ms, now));
    EXPECT_FALSE(entry.scheduled());
    EXPECT_EQ(timers.earliest(), &later);
    EXPECT_EQ(timers.takeDue(now), nullptr);
}

// A connection left in any phase with every time of it past has a timer
// whose end has come, and which moves it on (the phase table), or none at
// all while a thread holds it: never one set again at a time already past.
// With its times ahead, its timer is strictly later than now.
TEST(DoorTimerTest, EveryTimedPhaseHasAnEndAndNoneIsTimedInThePast)
{
    struct Case {
        const char* name;
        Phase phase;
        // Something waits to go: a "100 Continue", a refusal, a reply.
        bool writing;
        std::optional<TimerEnd> end;
    };
    const Case cases[] = {
        {"waiting for a head", Phase::Waiting, false, TimerEnd::Close},
        {"a head begun", Phase::Head, false, TimerEnd::RefuseHead},
        {"a body", Phase::Body, false, TimerEnd::RefuseBody},
        {"a body behind a 100 Continue", Phase::Body, true, TimerEnd::RefuseBody},
        {"with a thread", Phase::Answering, false, std::nullopt},
        {"with a thread, a reply begun", Phase::Answering, true, std::nullopt},
        {"a reply held", Phase::Holding, false, TimerEnd::Reply},
        {"a reply held behind a 100 Continue", Phase::Holding, true, TimerEnd::Reply},
        {"a reply written", Phase::Writing, true, TimerEnd::Close},
        {"lingering", Phase::Lingering, false, TimerEnd::Close},
    };
    for (const Case& c : cases) {
        for (const auto offset : {-2s, 2s}) {
            SCOPED_TRACE(std::string(c.name) + (offset < 0s ? ", its times past" : ", its times ahead"));
            const auto now = Clock::now();
            const auto then = now + offset;
            DoorConnection connection(BodyPace(1024, 3s));
            connection.phase = c.phase;
            connection.phaseDue = then;
            connection.writeDue = then;
            connection.pace.start(then - 3s);
            if (c.writing)
                connection.writer.say("HTTP/1.1 100 Continue\r\n\r\n");
            const auto timer = devserver::timerOf(connection);
            TimerSet timers(1);
            if (!c.end) {
                EXPECT_FALSE(timer.has_value());
                continue;
            }
            ASSERT_TRUE(timer.has_value());
            EXPECT_EQ(timer->end, *c.end);
            if (offset < 0s) {
                EXPECT_LE(timer->due, now);
                EXPECT_FALSE(timers.schedule(connection, timer->due, now)) << "set again in the past";
            } else {
                EXPECT_GT(timer->due, now);
                EXPECT_TRUE(timers.schedule(connection, timer->due, now));
            }
        }
    }
}

} // namespace
