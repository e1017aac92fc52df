/*
 * Starts the runner: a bad command line or an unreadable script ends with status 2 and a message
 * on standard error, and --help prints the usage and ends with 0. Otherwise the commands, from the
 * script or from standard input, go to AppRunner, whose result is the exit status.
 */
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "app/AppRunner.h"
#include "platform/foundation/Allocator.h"

// `quelmora`, the app runner: see README.md.
int main(int argc, char** argv)
{
    platform::limitAllocatorArenas();
    auto parsed = runner::RunnerOptions::parse(argc, argv);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "quelmora: " << *problem << "\n" << runner::RunnerOptions::usage();
        return 2;
    }
    auto options = std::get<runner::RunnerOptions>(parsed);
    if (options.help) {
        std::cout << runner::RunnerOptions::usage();
        return 0;
    }

    std::unique_ptr<runner::LineReader> lines;
    bool interactive = false;
    if (options.scriptFile) {
        std::ifstream script(*options.scriptFile);
        if (!script) {
            std::cerr << "quelmora: cannot read the script " << options.scriptFile->string() << "\n";
            return 2;
        }
        lines = runner::LineReader::fromStream(script);
    } else {
        // Only a terminal on standard input counts as interactive, and only then is the prompt
        // below printed.
        interactive = ::isatty(STDIN_FILENO) != 0;
        lines = runner::LineReader::fromStandardInput();
    }
    if (interactive)
        std::cerr << "quelmora: type commands, one a line (quit to end)\n";
    runner::AppRunner app(options);
    return app.run(*lines, std::cout, std::cerr, interactive);
}
