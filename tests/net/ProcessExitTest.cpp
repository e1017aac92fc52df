#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/net/FormRequest.h"
#include "platform/net/ImageDecodeQueue.h"
#include "platform/net/WebImageCache.h"

using namespace platform;

// A thread that still posts to the main loop or starts requests while the
// process exits, as the runner's input reader or a launch thread can, must
// find both still there: the process ends cleanly instead of touching a
// destroyed queue.
TEST(ProcessExitTest, ThreadsStillPostingOrStartingRequestsAtExitFindTheirTargetsAlive)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool startsRequests : {false, true}) {
        SCOPED_TRACE(startsRequests);
        EXPECT_EXIT(
            {
                static std::atomic<int> rounds{0};
                std::thread([startsRequests] {
                    for (;;) {
                        if (startsRequests)
                            FormRequest::create("http://127.0.0.1:1/")->startAsynchronous();
                        else
                            MainQueue::post([] {});
                        ++rounds;
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                    }
                }).detach();
                while (rounds < 50)
                    std::this_thread::yield();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The picture threads may be reading the image cache when the process exits: a
// job under way then finishes, with the cache still there, before the process
// ends.
TEST(ProcessExitTest, APictureJobUnderWayAtExitFinishesBeforeTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto& cache = WebImageCache::shared();
            auto& queue = ImageDecodeQueue::shared();
            static std::atomic<bool> started{false};
            queue.post([&cache] {
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                std::fprintf(stderr, "job finished, %zu pictures in memory\n", cache.memoryCount());
            });
            while (!started)
                std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "job finished, 0 pictures in memory");
}
