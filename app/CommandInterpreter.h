#pragma once

#include <ostream>
#include <string>

namespace runner {

// Carries out the runner's commands, one line at a time, on the main thread,
// and writes what they print to `out`.
class CommandInterpreter {
public:
    explicit CommandInterpreter(std::ostream& out);

    // Runs one command line; false once it was `quit`. A line that is not a
    // command prints one line that says so, and the runner goes on.
    bool execute(const std::string& line);

private:
    void screen();
    void ui(const std::string& command);
    void wait(const std::string& argument);
    void defaults(const std::string& key);
    void events();

    std::ostream& out_;
};

} // namespace runner
