#pragma once

#include <string>

#include "app/RunnerOptions.h"
#include "devserver/DevServer.h"
#include "platform/testing/TempHome.h"

// What one run of the app runner over a script printed, and how it ended.
struct Transcript {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the app runner over the script's lines, as from a file, and ends the
// app with the run.
Transcript runScript(runner::RunnerOptions options, const std::string& script);

// A stand-in server of the test's own, running with the sample data, and the
// options of a run in a fresh home whose settings point every address at it:
// a test makes a path of it misbehave (a late reply) before the run.
class SampleStandIn {
public:
    SampleStandIn();

    devserver::DevServer& server() { return server_; }
    const runner::RunnerOptions& options() const { return options_; }

private:
    devserver::DevServer server_;
    platform::testing::TempHome home_;
    runner::RunnerOptions options_;
};

// Whether the transcript holds the text.
inline bool has(const std::string& transcript, const std::string& text)
{
    return transcript.find(text) != std::string::npos;
}
