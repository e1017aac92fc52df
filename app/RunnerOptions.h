#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace runner {

// The command line of `quelmora`.
struct RunnerOptions {
    // A JSON object of build settings laid over the bundle's; when given, the
    // app talks to the servers it names instead of the built-in stand-in server.
    std::optional<std::filesystem::path> settingsFile;
    // The app's home, kept between runs; a fresh temporary home otherwise.
    std::optional<std::filesystem::path> homeDir;
    // Commands are read from this file instead of standard input.
    std::optional<std::filesystem::path> scriptFile;
    // The app is launched as when the reader opens a push message with this text.
    std::optional<std::string> pushText;
    bool help = false;

    // The options, or the text that says what is wrong with the command line.
    static std::variant<RunnerOptions, std::string> parse(int argc, const char* const* argv);
    static const char* usage();
};

} // namespace runner
