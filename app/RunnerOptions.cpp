/*
 * Turns the runner's command line into RunnerOptions, or into a message that says what is wrong
 * with it, and gives the usage text that main prints after such a message or for --help. parse
 * walks the arguments from the first after the program name, and every option but --help takes the
 * next argument as its value.
 */
#include "app/RunnerOptions.h"

namespace runner {

// Returns at the first problem found; --help is only recorded, so options after it are still
// checked, and a repeated option keeps its last value.
std::variant<RunnerOptions, std::string> RunnerOptions::parse(int argc, const char* const* argv)
{
    RunnerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--push") {
            // The value is checked before ++i moves onto it: with `quelmora --push` alone (argc 2,
            // i 1), i + 1 equals argc, so the message returns and argv is never read past its end.
            if (i + 1 >= argc || std::string(argv[i + 1]).empty())
                return argument + " needs the message text";
            options.pushText = argv[++i];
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
    return "usage: quelmora [--settings FILE] [--home DIR] [--script FILE] [--push TEXT]\n"
           "  --settings FILE  JSON object of build settings over resources/settings.json;\n"
           "                   the app then uses the servers it names, not the stand-in server\n"
           "  --home DIR       keep the app's home (user defaults, keychain, documents) in DIR\n"
           "  --script FILE    read commands from FILE instead of standard input; commands\n"
           "                   from a file or a pipe are repeated in the output as > COMMAND\n"
           "  --push TEXT      launch the app as when the reader opens a push message of TEXT\n"
           "commands, one a line (README.md tells what each does):\n"
           "  screen, tap TEXT, tap #TAG, tapclass CLASS [N], type TEXT, return, back, tab N,\n"
           "  alert BUTTON, sheet BUTTON, pulldown, pullup, wait SECONDS, defaults KEY, events,\n"
           "  location LAT LON [AGE], location denied, push TEXT, devicetoken HEX,\n"
           "  devicetoken fail, login, open CLASS, photo FILE, received PATH, shot FILE [SCALE],\n"
           "  link URL, share CODE, openurl URL [SOURCEAPP], pay wx ok|cancel|fail,\n"
           "  pay zfb STATUS, scroll DY, swipe TEXT, scan TEXT, use ORDER, quit\n";
}

} // namespace runner
