#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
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

// OpenSSL cleans up at exit from a handler it registers as it starts, and the
// picture jobs use it (the disk cache names its files by a digest). Where a
// picture job is the process's first use of it (tests/tools/PictureThreadExit.cpp),
// its cleanup must still come after the picture threads are joined: the
// thread, ending then, gets the same digest as before, and under
// LeakSanitizer the error queue OpenSSL made for that thread goes with the
// thread instead of being reported at exit.
TEST(ProcessExitTest, APictureThreadThatStartedOpenSslStillHasItAsItEnds)
{
    std::string printed;
    int status = -1;
    if (FILE* out = ::popen(QUELMORA_PICTURE_THREAD_EXIT, "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, out))
            printed += line;
        status = ::pclose(out);
    }
    const std::string digest = "6e433fb20a7c4888bb799dc5020af277"; // MD5 of "first-picture"
    EXPECT_EQ(printed, "first: " + digest + "\nas it ends: " + digest + "\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
