// The real program `quelmora` timed from outside, as a person meets it: from
// the exec until its first `screen` answer has arrived on its output, with its
// stand-in server, its sample data and a fresh temporary home, as `scripts/run`
// starts it. Beside it the same program answering --help: the process start
// and its libraries alone.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
};

Child spawnProgram(const std::vector<std::string>& arguments)
{
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Child child;
    int spawned = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (spawned != 0)
        throw std::runtime_error("could not start " + arguments[0]);
    child.input = toChild[1];
    child.output = fromChild[0];
    return child;
}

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

void finish(Child& child)
{
    ::close(child.input);
    // The rest of the output is read so the program never blocks on a full pipe.
    char buffer[4096];
    while (::read(child.output, buffer, sizeof buffer) > 0) {
    }
    ::close(child.output);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExecToFirstScreen(benchmark::State& state)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Child child = spawnProgram({QUELMORA_PROGRAM});
        const std::string commands = "screen\nquit\n";
        bool written = ::write(child.input, commands.data(), commands.size()) == ssize_t(commands.size());
        bool answered = written && readUntil(child.output, "screen: ");
        state.SetIterationTime(secondsSince(start));
        finish(child);
        if (!answered)
            state.SkipWithError("the program printed no screen");
    }
}
BENCHMARK(BM_ExecToFirstScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15)->Repetitions(3);

void BM_ExecToUsage(benchmark::State& state)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Child child = spawnProgram({QUELMORA_PROGRAM, "--help"});
        bool answered = readUntil(child.output, "\n");
        state.SetIterationTime(secondsSince(start));
        finish(child);
        if (!answered)
            state.SkipWithError("the program printed no usage");
    }
}
BENCHMARK(BM_ExecToUsage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
