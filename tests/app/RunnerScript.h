#pragma once

#include <string>

#include "app/RunnerOptions.h"

// What one run of the app runner over a script printed, and how it ended.
struct Transcript {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the app runner over the script's lines, as from a file, and ends the
// app with the run.
Transcript runScript(runner::RunnerOptions options, const std::string& script);

// Whether the transcript holds the text.
inline bool has(const std::string& transcript, const std::string& text)
{
    return transcript.find(text) != std::string::npos;
}
