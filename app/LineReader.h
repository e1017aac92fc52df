#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace runner {

// The command lines of the runner. Standard input is read on a thread of its
// own, so that the main run loop keeps running (replies arrive, timers fire)
// while a person types; each line that arrives wakes the run loop. That thread
// is the runner's, not the app's: waiting for the app's work never waits for it.
class LineReader {
public:
    // All lines of `in` (a script), read at once.
    static std::unique_ptr<LineReader> fromStream(std::istream& in);
    // The lines of standard input as they come.
    static std::unique_ptr<LineReader> fromStandardInput();
    // The lines of the open file descriptor `fd` (a terminal, a pipe) as they
    // come; the reader's thread closes it once the input ends.
    static std::unique_ptr<LineReader> fromFileDescriptor(int fd);

    // True when a line is waiting or the input has ended.
    bool ready() const;
    // The next line; nothing once the input has ended. Call when ready().
    std::optional<std::string> next();

private:
    LineReader();

    // Shared with the reading thread, which may outlive the reader while it
    // waits for a line that never comes.
    struct State {
        mutable std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<State> state_;
};

} // namespace runner
