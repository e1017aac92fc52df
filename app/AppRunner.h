#pragma once

#include <memory>
#include <ostream>

#include "app/LineReader.h"
#include "app/RunnerOptions.h"
#include "devserver/SampleOrders.h"

namespace devserver {
class DevServer;
}

namespace platform::testing {
class TempHome;
}

namespace runner {

// One run of the app for a person or a script: the settings (the built-in
// stand-in server with the sample data, or the servers of a settings file),
// the app's home, the real clock, the launch, then the commands, with the
// main run loop running between them. Settings and home are put back when it ends.
class AppRunner {
public:
    explicit AppRunner(RunnerOptions options);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // Runs the commands of `lines` and answers the exit status: 0 after `quit`
    // or the end of the commands, 1 when the run could not be set up. Command
    // output goes to `out`, the runner's own notes and errors to `err`.
    // A person typing (`interactive`) gets a prompt; otherwise each command is
    // repeated before its output, so that the output reads as a transcript.
    int run(LineReader& lines, std::ostream& out, std::ostream& err, bool interactive);

private:
    bool setUpSettings(std::ostream& err);
    bool setUpHome(std::ostream& err);
    // Starts the stand-in server; with a kept home, where the home's cached
    // addresses point (see README, "--home").
    void startStandIn(std::ostream& err);

    RunnerOptions options_;
    std::unique_ptr<devserver::DevServer> server_;
    // The stand-in's shop that takes an order's voucher, for `use`.
    devserver::SampleOrders::OrderTaking orderTaking_;
    std::unique_ptr<platform::testing::TempHome> temporaryHome_;
};

} // namespace runner
