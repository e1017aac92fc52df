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
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

struct ChildProgram {
    pid_t pid = -1;
    int input = -1;  // what the program reads
    int output = -1; // what it prints
};

// One end of a pipe, closed when it goes unless released: whatever way the
// start fails, no descriptor is left open.
class PipeEnd {
public:
    PipeEnd() = default;
    explicit PipeEnd(int fd) : fd_(fd) {}
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    ~PipeEnd() { reset(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    PipeEnd read;
    PipeEnd write;
};

inline Pipe openPipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    return {PipeEnd(ends[0]), PipeEnd(ends[1])};
}

inline ChildProgram spawnChildProgram(const std::vector<std::string>& arguments)
{
    Pipe toChild = openPipe();
    Pipe fromChild = openPipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild.read.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ChildProgram child;
    const int spawned = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("could not start " + arguments[0]);
    // The child holds its own ends now.
    toChild.read.reset();
    fromChild.write.reset();
    child.input = toChild.write.release();
    child.output = fromChild.read.release();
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
