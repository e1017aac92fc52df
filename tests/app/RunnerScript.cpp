#include "tests/app/RunnerScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/AppRunner.h"
#include "app/LineReader.h"
#include "devserver/BaseUrlOverrides.h"
#include "devserver/SampleRoutes.h"

Transcript runScript(runner::RunnerOptions options, const std::string& script)
{
    std::istringstream in(script);
    auto lines = runner::LineReader::fromStream(in);
    std::ostringstream out;
    std::ostringstream err;
    Transcript transcript;
    {
        runner::AppRunner app(std::move(options));
        transcript.status = app.run(*lines, out, err, false);
    }
    transcript.out = out.str();
    transcript.err = err.str();
    return transcript;
}

SampleStandIn::SampleStandIn()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    const std::string data = std::string(source ? source : ".") + "/devserver/data";
    // The sample data and routes are in place before the server starts. The settings in the
    // temporary home then point every address at its base URL.
    server_.loadSampleData(data);
    devserver::SampleRoutes::install(server_, data);
    server_.start();
    const auto settings = home_.path() / "settings.json";
    std::ofstream(settings) << devserver::BaseUrlOverrides::pointingAt(server_.baseUrl()).dump();
    options_.homeDir = home_.path();
    options_.settingsFile = settings;
}
