// The launch, against the stand-in server with its sample data over loopback,
// on the virtual clock.
//
// To the tab frame: from the application delegate to the tab frame with the
// channel list loaded: the newspaper group, the column time stamp and the
// column list fetched blocking, the advert and newspaper-info requests
// answered. Every launch starts without a stored time stamp, so the column
// list is always fetched: the longest road of the launch.
//
// To the rows on screen: from the application delegate until the first page
// of rows is on the window, the launch advert gone, and the window drawn, in a
// home that has run before (its disk cache holds the pictures, as on a
// reader's second day). Two ways:
// - RelaunchInProcess: the app ended and launched again inside this process,
//   with no picture decoded in memory, but the libraries, fonts, font caches and
//   the allocator warm from the launches before;
// - NewProcess: each launch in a process of its own (this program started
//   again), so that all of that is cold; process_ms is its whole time from the
//   start of the process, the stand-in server's start and the harness included.
// The advert's seconds on the clock are reported apart (advert_clock_s, on the
// virtual clock they take no time); the counters give the app's own work, the
// CPU time of the main thread where every screen is built, every reply read and
// every row filled and drawn (main_cpu_ms), and the wall time besides the
// advert's (wall_ms), both from the launch to the drawn rows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

extern char** environ;

namespace {

double mainThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void useSampleData(AppHarness& app)
{
    app.server().loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
    devserver::SampleRoutes::install(app.server(), QUELMORA_SAMPLE_DATA_DIR);
}

void BM_LaunchToTabFrame(benchmark::State& state)
{
    AppHarness app;
    useSampleData(app);
    app.launch();
    for (auto _ : state) {
        state.PauseTiming();
        app.endProcess();
        platform::UserDefaults::standard().removeObject("UpdateDateXMlData");
        state.ResumeTiming();

        app.launch();

        state.PauseTiming();
        auto frame = std::dynamic_pointer_cast<BaseTabBarController>(app.window()->rootViewController());
        if (!frame || frame->viewControllers().size() != 5 || CommonInstance::instance().newsTitleArray.empty())
            throw std::runtime_error("the launch did not reach the tab frame with channels");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToTabFrame)->Unit(benchmark::kMillisecond);

// The advert covers the window as a view of its own over the root screen's.
bool advertShows(platform::Window& window)
{
    return window.subviews().size() > 1;
}

// One launch to the rows on screen in the running app: its main-thread CPU
// time and wall time, and the advert's seconds on the clock.
struct RowsOnScreen {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double advertSeconds = 0;
};

RowsOnScreen launchToRowsOnScreen(AppHarness& app)
{
    RowsOnScreen took;
    const double wallStart = platform::Clock::monotonic();
    const double cpuStart = mainThreadSeconds();
    app.launch();
    auto window = app.window();
    if (!window)
        throw std::runtime_error("the launch made no window");
    // The advert stays its seconds on the clock, then slides away.
    const double clockStart = platform::Clock::now();
    while (advertShows(*window) && platform::Clock::now() - clockStart < 10)
        platform::Clock::advance(0.25);
    took.advertSeconds = platform::Clock::now() - clockStart;
    platform::testing::waitForRequests(10.0);
    window->layoutIfNeeded();
    auto picture = platform::ViewRenderer::image(*window, 1);
    took.cpuSeconds = mainThreadSeconds() - cpuStart;
    took.wallSeconds = platform::Clock::monotonic() - wallStart;
    if (!picture || advertShows(*window) || app.ui().findAllByClass("NewsListCell").empty())
        throw std::runtime_error("the launch did not bring the first page of rows on screen");
    return took;
}

void reportRowsOnScreen(benchmark::State& state, const RowsOnScreen& total)
{
    state.counters["main_cpu_ms"] = benchmark::Counter(total.cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["wall_ms"] = benchmark::Counter(total.wallSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["advert_clock_s"] = benchmark::Counter(total.advertSeconds, benchmark::Counter::kAvgIterations);
}

void BM_RelaunchInProcessToRowsOnScreen(benchmark::State& state)
{
    AppHarness app;
    useSampleData(app);
    app.launch();
    platform::Clock::advance(10);
    platform::testing::waitForRequests(10.0);
    RowsOnScreen total;
    for (auto _ : state) {
        state.PauseTiming();
        app.endProcess();
        state.ResumeTiming();

        RowsOnScreen took = launchToRowsOnScreen(app);
        total.cpuSeconds += took.cpuSeconds;
        total.wallSeconds += took.wallSeconds;
        total.advertSeconds += took.advertSeconds;
    }
    state.SetLabel("in-process relaunch: libraries, fonts and allocator warm");
    reportRowsOnScreen(state, total);
}
BENCHMARK(BM_RelaunchInProcessToRowsOnScreen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// This program started again to launch the app once in `home` and report the
// launch's figures on its output (see launchOnceInOwnProcess).
constexpr const char* kLaunchOnceFlag = "--launch-once-to-rows-in";

int launchOnceInOwnProcess(const std::filesystem::path& home)
{
    AppHarness app;
    useSampleData(app);
    platform::AppPaths::setHome(home);
    platform::UserDefaults::standard().reload();
    RowsOnScreen took = launchToRowsOnScreen(app);
    std::printf("rows_on_screen main_cpu_s=%.6f wall_s=%.6f advert_clock_s=%.3f\n", took.cpuSeconds, took.wallSeconds,
                took.advertSeconds);
    std::fflush(stdout);
    app.endProcess();
    return 0;
}

// Starts this program to launch the app once in `home`; answers the figures it
// printed, with the time from the start of the process until they arrived.
std::optional<RowsOnScreen> launchInNewProcess(const std::filesystem::path& home, double& processSeconds)
{
    int fromChild[2];
    if (::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string homeText = home.string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(kLaunchOnceFlag),
                            const_cast<char*>(homeText.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fromChild[1]);
    if (spawned != 0) {
        ::close(fromChild[0]);
        throw std::runtime_error("could not start " + program);
    }
    std::string output;
    char buffer[4096];
    std::optional<RowsOnScreen> took;
    for (;;) {
        const ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(got));
        RowsOnScreen figures;
        if (output.find('\n') != std::string::npos
            && std::sscanf(output.c_str(), "rows_on_screen main_cpu_s=%lf wall_s=%lf advert_clock_s=%lf",
                           &figures.cpuSeconds, &figures.wallSeconds, &figures.advertSeconds) == 3) {
            processSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            took = figures;
            break;
        }
    }
    while (::read(fromChild[0], buffer, sizeof buffer) > 0) {
    }
    ::close(fromChild[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return took;
}

void BM_NewProcessToRowsOnScreen(benchmark::State& state)
{
    // A home that has run before: one launch, not measured, fills it.
    std::string pattern = "/tmp/quelmora-bench-home-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a home folder");
    const std::filesystem::path home = pattern;
    double processSeconds = 0;
    if (!launchInNewProcess(home, processSeconds))
        state.SkipWithError("the first launch in a new process did not bring its rows on screen");
    RowsOnScreen total;
    for (auto _ : state) {
        auto took = launchInNewProcess(home, processSeconds);
        if (!took) {
            state.SkipWithError("a launch in a new process did not bring its rows on screen");
            break;
        }
        state.SetIterationTime(processSeconds);
        total.cpuSeconds += took->cpuSeconds;
        total.wallSeconds += took->wallSeconds;
        total.advertSeconds += took->advertSeconds;
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    state.SetLabel("a new process each: time from its start; counters from the launch");
    reportRowsOnScreen(state, total);
}
BENCHMARK(BM_NewProcessToRowsOnScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == kLaunchOnceFlag)
        return launchOnceInOwnProcess(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
