#include "app/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace runner {

LineReader::LineReader()
    : state_(std::make_shared<State>())
{
}

std::unique_ptr<LineReader> LineReader::fromStream(std::istream& in)
{
    std::unique_ptr<LineReader> reader(new LineReader());
    for (std::string line; std::getline(in, line);)
        reader->state_->lines.push_back(line);
    reader->state_->ended = true;
    return reader;
}

std::unique_ptr<LineReader> LineReader::fromStandardInput()
{
    return fromFileDescriptor(STDIN_FILENO);
}

std::unique_ptr<LineReader> LineReader::fromFileDescriptor(int fd)
{
    std::unique_ptr<LineReader> reader(new LineReader());
    // A plain thread, not one of the app's: a wait for the app's work must not
    // wait for a person to type the next line. It may still wait for a line
    // when the runner quits; it holds only the shared state and the descriptor,
    // which both outlive the reader.
    std::thread([state = reader->state_, fd] {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            std::vector<std::string> complete;
            if (n > 0) {
                pending.append(buffer, static_cast<std::size_t>(n));
                for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                    complete.push_back(pending.substr(0, end));
                    pending.erase(0, end + 1);
                }
            } else if (!pending.empty()) {
                complete.push_back(std::move(pending)); // a last line without its line break
            }
            {
                std::lock_guard lock(state->mutex);
                for (auto& line : complete)
                    state->lines.push_back(std::move(line));
                if (n <= 0)
                    state->ended = true;
            }
            // An empty task only wakes the run loop, which then sees the lines.
            if (!complete.empty() || n <= 0)
                platform::MainQueue::post([] {});
            if (n <= 0)
                break;
        }
        ::close(fd);
    }).detach();
    return reader;
}

bool LineReader::ready() const
{
    std::lock_guard lock(state_->mutex);
    return !state_->lines.empty() || state_->ended;
}

std::optional<std::string> LineReader::next()
{
    std::lock_guard lock(state_->mutex);
    if (state_->lines.empty())
        return std::nullopt;
    std::string line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
}

} // namespace runner
