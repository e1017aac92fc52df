#include "app/LineReader.h"

#include <iostream>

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
    std::unique_ptr<LineReader> reader(new LineReader());
    // The thread may still wait for a line when the runner quits; it holds only
    // the shared state and standard input, which both outlive the reader.
    platform::Thread::detach([state = reader->state_] {
        std::string line;
        bool more = true;
        while (more) {
            more = static_cast<bool>(std::getline(std::cin, line));
            {
                std::lock_guard lock(state->mutex);
                if (more)
                    state->lines.push_back(line);
                else
                    state->ended = true;
            }
            // An empty task only wakes the run loop, which then sees the line.
            platform::MainQueue::post([] {});
        }
    });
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
