#include "app/RunnerOptions.h"

namespace runner {

std::variant<RunnerOptions, std::string> RunnerOptions::parse(int argc, const char* const* argv)
{
    RunnerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        std::optional<std::filesystem::path>* target = nullptr;
        if (argument == "--settings")
            target = &options.settingsFile;
        else if (argument == "--home")
            target = &options.homeDir;
        else if (argument == "--script")
            target = &options.scriptFile;
        else
            return "unknown option " + argument;
        if (i + 1 >= argc || std::string(argv[i + 1]).empty())
            return argument + " needs a path";
        *target = argv[++i];
    }
    return options;
}

const char* RunnerOptions::usage()
{
    return "usage: quelmora [--settings FILE] [--home DIR] [--script FILE]\n"
           "  --settings FILE  JSON object of build settings over resources/settings.json;\n"
           "                   the app then uses the servers it names, not the stand-in server\n"
           "  --home DIR       keep the app's home (user defaults, keychain, documents) in DIR\n"
           "  --script FILE    read commands from FILE instead of standard input\n"
           "commands, one a line: screen, tap TEXT, tap #TAG, type TEXT, back, tab N,\n"
           "  alert BUTTON, sheet BUTTON, wait SECONDS, defaults KEY, events, quit\n";
}

} // namespace runner
