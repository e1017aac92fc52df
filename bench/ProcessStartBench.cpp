// The real program `quelmora` timed from outside, as a person meets it: from
// the exec until its first `screen` answer has arrived on its output, with its
// stand-in server, its sample data and a fresh temporary home, as `scripts/run`
// starts it. Beside it the same program answering --help: the process start
// and its libraries alone.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ChildProgram.h"

namespace {

using bench::ChildProgram;
using bench::spawnChildProgram;

// Reads the child's output until `marker` has arrived or the output ends;
// answers whether it arrived.
bool readUntil(int fd, const std::string& marker)
{
    std::string seen;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        seen.append(buffer, static_cast<std::size_t>(got));
        if (seen.find(marker) != std::string::npos)
            return true;
    }
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExecToFirstScreen(benchmark::State& state)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ChildProgram child = spawnChildProgram({QUELMORA_PROGRAM});
        const std::string commands = "screen\nquit\n";
        bool written = ::write(child.input, commands.data(), commands.size()) == ssize_t(commands.size());
        bool answered = written && readUntil(child.output, "screen: ");
        state.SetIterationTime(secondsSince(start));
        bench::finishChildProgram(child);
        if (!answered)
            state.SkipWithError("the program printed no screen");
    }
}
BENCHMARK(BM_ExecToFirstScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15)->Repetitions(3);

void BM_ExecToUsage(benchmark::State& state)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ChildProgram child = spawnChildProgram({QUELMORA_PROGRAM, "--help"});
        bool answered = readUntil(child.output, "\n");
        state.SetIterationTime(secondsSince(start));
        bench::finishChildProgram(child);
        if (!answered)
            state.SkipWithError("the program printed no usage");
    }
}
BENCHMARK(BM_ExecToUsage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
