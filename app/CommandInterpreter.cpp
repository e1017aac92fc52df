#include "app/CommandInterpreter.h"

#include <cmath>
#include <cstdlib>

#include "platform/clients/ClientEvents.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace runner {

CommandInterpreter::CommandInterpreter(std::ostream& out)
    : out_(out)
{
}

bool CommandInterpreter::execute(const std::string& line)
{
    std::string text = line;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    // The argument is everything after the first blank, untrimmed, so that
    // titles with blanks inside ("新 闻") and texts of blanks can be given.
    auto blank = text.find(' ');
    std::string command = text.substr(0, blank);
    std::string argument = blank == std::string::npos ? "" : text.substr(blank + 1);

    if (command.empty())
        return true;
    if (command == "quit")
        return false;
    if (command == "screen")
        screen();
    else if (command == "tap" || command == "type" || command == "back" || command == "tab" || command == "alert"
             || command == "sheet")
        ui(command);
    else if (command == "wait")
        wait(argument);
    else if (command == "defaults")
        defaults(argument);
    else if (command == "events")
        events();
    else
        out_ << "unknown command \"" << command
             << "\" (commands: screen, tap, type, back, tab, alert, sheet, wait, defaults, events, quit)\n";
    return true;
}

void CommandInterpreter::screen()
{
    out_ << "screen: none\n(no window)\n";
}

void CommandInterpreter::ui(const std::string& command)
{
    out_ << command << ": there is no window\n";
}

void CommandInterpreter::wait(const std::string& argument)
{
    char* end = nullptr;
    double seconds = std::strtod(argument.c_str(), &end);
    if (argument.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
        out_ << "wait: give a number of seconds, e.g. wait 1.5\n";
        return;
    }
    platform::RunLoop::main().runFor(seconds);
}

void CommandInterpreter::defaults(const std::string& key)
{
    if (key.empty()) {
        out_ << "defaults: give a key, e.g. defaults ColumnXMlData\n";
        return;
    }
    nlohmann::json value = platform::UserDefaults::standard().object(key);
    if (value.is_null())
        out_ << "defaults: no value for \"" << key << "\"\n";
    else if (value.is_string())
        out_ << value.get_ref<const std::string&>() << "\n";
    else
        out_ << value.dump() << "\n";
}

void CommandInterpreter::events()
{
    auto lines = platform::ClientEvents::shared().lines();
    if (lines.empty())
        out_ << "events: none\n";
    for (const auto& line : lines)
        out_ << line << "\n";
}

} // namespace runner
