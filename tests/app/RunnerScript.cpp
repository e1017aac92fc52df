#include "tests/app/RunnerScript.h"

#include <sstream>

#include "app/AppRunner.h"
#include "app/LineReader.h"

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
