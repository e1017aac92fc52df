#pragma once
// A program a benchmark starts and drives from outside, as a person at a
// terminal would: commands written to its input, answers read from its output,
// its error output dropped.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildProgram {
    pid_t pid = -1;
    int input = -1;  // what the program reads
    int output = -1; // what it prints
};

inline ChildProgram spawnChildProgram(const std::vector<std::string>& arguments)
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
    ChildProgram child;
    const int spawned = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (spawned != 0)
        throw std::runtime_error("could not start " + arguments[0]);
    child.input = toChild[1];
    child.output = fromChild[0];
    return child;
}

// Writes `lastWords` (if any), ends the program's input and waits for it to
// end. The rest of its output is read, so the program never blocks on a full pipe.
inline void finishChildProgram(ChildProgram& child, const std::string& lastWords = {})
{
    if (!lastWords.empty()) {
        [[maybe_unused]] auto written = ::write(child.input, lastWords.data(), lastWords.size());
    }
    ::close(child.input);
    char buffer[4096];
    while (::read(child.output, buffer, sizeof buffer) > 0) {
    }
    ::close(child.output);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
}

} // namespace bench
