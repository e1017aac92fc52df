#include <gtest/gtest.h>

#include <string>

#include "devserver/RequestFraming.h"

using devserver::BodyMeter;
using devserver::HeadMeter;

namespace {

// Where a head ends or is refused: the byte after which the meter says so.
TEST(RequestFramingTest, AHeadEndsAtItsEmptyLineOrIsRefusedTheByteItPassesABound)
{
    struct Case {
        const char* name;
        std::string bytes;
        HeadMeter::State state;
        std::size_t at; // bytes taken when the state was reached
    };
    const std::string get = "GET / HTTP/1.1\r\n";
    std::string manyLines;
    for (std::size_t i = 0; i <= HeadMeter::kMaxHeaderLines; ++i)
        manyLines += "X: 1\r\n";
    const Case cases[] = {
        {"a head and a body", get + "Host: a\r\n\r\nbody", HeadMeter::State::Ended, get.size() + 11},
        // The library skips a line that ends in a bare line feed.
        {"a line of a bare line feed", get + "X: a\n\r\n", HeadMeter::State::Ended, get.size() + 7},
        {"an empty request line", "\r\n\r\n", HeadMeter::State::Ended, 4},
        {"a line one byte too long", get + std::string(HeadMeter::kMaxLineBytes + 1, 'a'), HeadMeter::State::TooLarge,
         get.size() + HeadMeter::kMaxLineBytes + 1},
        {"one header line too many", get + manyLines, HeadMeter::State::TooLarge, get.size() + manyLines.size()},
        {"a head cut short", get + "Host: a\r\n", HeadMeter::State::Reading, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadMeter meter;
        std::size_t taken = 0;
        while (taken < c.bytes.size() && meter.state() == HeadMeter::State::Reading)
            meter.take(c.bytes[taken++]);
        EXPECT_EQ(meter.state(), c.state);
        if (c.state != HeadMeter::State::Reading)
            EXPECT_EQ(taken, c.at);
    }
}

// A body is held to its limit framing and all, and a chunk is refused from
// its size line, before its data.
TEST(RequestFramingTest, ABodyIsRefusedAsSoonAsItsSizeIsKnownToPassTheLimit)
{
    constexpr std::size_t kLimit = 100;
    std::string tinyChunks;
    for (int i = 0; i < 20; ++i)
        tinyChunks += "1\r\nx\r\n";
    struct Case {
        const char* name;
        bool chunked;
        std::string bytes;
        BodyMeter::State state;
        std::size_t taken;
        std::size_t limit = kLimit;
    };
    const Case cases[] = {
        {"chunks that end", true, "5\r\nhello\r\n5;ext=1\r\nworld\r\n0\r\n\r\n", BodyMeter::State::Ended, 31},
        {"a chunk declared over the limit", true, "65\r\n", BodyMeter::State::TooLarge, 2},
        {"a chunk over the limit with the one before", true, "10\r\n" + std::string(16, 'x') + "\r\n50\r\n",
         BodyMeter::State::TooLarge, 26},
        {"a chunk that ends at the limit", true, "5a\r\n", BodyMeter::State::Reading, 4},
        // The seventeenth chunk's size line is 99 bytes in; with its data and line end, 102.
        {"tiny chunks whose framing passes the limit", true, tinyChunks, BodyMeter::State::TooLarge, 99},
        {"a size line that never ends", true, "1;" + std::string(HeadMeter::kMaxLineBytes, 'e'),
         BodyMeter::State::TooLarge, HeadMeter::kMaxLineBytes + 1, 1 << 20},
        {"no size at all, held to the limit", true, std::string(kLimit + 5, 'z'), BodyMeter::State::TooLarge, kLimit + 1},
        {"a plain body at the limit", false, std::string(kLimit, 'p'), BodyMeter::State::Reading, kLimit},
        {"a plain body a byte over", false, std::string(kLimit + 1, 'p'), BodyMeter::State::TooLarge, kLimit + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole, and a byte at a time, as the library reads framing.
        for (bool byByte : {false, true}) {
            BodyMeter meter(c.limit, c.chunked);
            if (byByte) {
                for (std::size_t i = 0; i < c.bytes.size() && meter.state() == BodyMeter::State::Reading; ++i)
                    meter.take(&c.bytes[i], 1);
            } else {
                meter.take(c.bytes.data(), c.bytes.size());
            }
            EXPECT_EQ(meter.state(), c.state) << (byByte ? "byte by byte" : "whole");
            EXPECT_EQ(meter.taken(), c.taken) << (byByte ? "byte by byte" : "whole");
        }
    }
}

} // namespace
