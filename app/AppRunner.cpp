#include "app/AppRunner.h"

#include <exception>
#include <fstream>
#include <limits>

#include "app/AppScreens.h"
#include "app/CommandInterpreter.h"
#include "core/AppLaunch.h"
#include "core/CommonInstance.h"
#include "core/MessageTool.h"
#include "devserver/BaseUrlOverrides.h"
#include "devserver/DevServer.h"
#include "devserver/SampleRoutes.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TempHome.h"
#include "platform/ui/Application.h"
#include "platform/ui/Transition.h"

namespace runner {

namespace {
// Longer than any screen transition takes on the real clock.
constexpr double kTransitionSettleSeconds = 2.0;
} // namespace

AppRunner::AppRunner(RunnerOptions options)
    : options_(std::move(options))
{
}

AppRunner::~AppRunner()
{
    // The app ends with its run, as its process would.
    platform::Application::shared().reset();
    CommonInstance::reset();
    MessageTool::reset();
    if (server_)
        server_->stop();
    platform::Settings::reset();
}

int AppRunner::run(LineReader& lines, std::ostream& out, std::ostream& err, bool interactive)
{
    platform::RunLoop::main().bindToCurrentThread();
    platform::Clock::useReal();
    if (!setUpSettings(err) || !setUpHome(err))
        return 1;
    AppScreens::registerAll();
    // The runner's phone has the WeChat app, so that a reader can pay with it
    // and answer it with the pay command.
    platform::WeChatClient::setInstalled(true);
    nlohmann::json launchOptions;
    if (options_.pushText)
        launchOptions = {{"remoteNotification", {{"url", *options_.pushText}}}};
    launchApplication(launchOptions);

    CommandInterpreter interpreter(out);
    interpreter.setServer(server_.get());
    auto& loop = platform::RunLoop::main();
    for (;;) {
        if (interactive)
            out << "quelmora> " << std::flush;
        loop.runUntil([&lines] { return lines.ready(); }, std::numeric_limits<double>::infinity());
        auto line = lines.next();
        if (!line)
            break;
        // A screen on its way in or out finishes coming first, so that a command
        // acts on the screen that the dump names and the leaving one takes no taps.
        loop.runUntil([] { return !platform::Transition::inProgress(); }, kTransitionSettleSeconds);
        if (!interactive)
            out << "> " << *line << "\n";
        bool more = interpreter.execute(*line);
        out.flush();
        if (!more)
            break;
        loop.drain();
    }
    return 0;
}

bool AppRunner::setUpSettings(std::ostream& err)
{
    if (options_.settingsFile) {
        std::ifstream in(*options_.settingsFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto settings = platform::json::parse(text);
        if (!in || !settings || !settings->is_object()) {
            err << "quelmora: " << options_.settingsFile->string() << " is not a readable JSON object of settings\n";
            return false;
        }
        platform::Settings::setOverrides(*settings);
        return true;
    }
    try {
        server_ = std::make_unique<devserver::DevServer>();
        server_->loadSampleData(QUELMORA_SAMPLE_DATA_DIR);
        devserver::SampleRoutes::install(*server_, QUELMORA_SAMPLE_DATA_DIR);
        server_->start();
    } catch (const std::exception& error) {
        err << "quelmora: cannot start the stand-in server: " << error.what() << "\n";
        return false;
    }
    platform::Settings::setOverrides(devserver::BaseUrlOverrides::pointingAt(server_->baseUrl()));
    err << "quelmora: stand-in server with the sample data at " << server_->baseUrl() << "\n";
    return true;
}

bool AppRunner::setUpHome(std::ostream& err)
{
    if (options_.homeDir) {
        if (!platform::AppPaths::setHome(*options_.homeDir)) {
            err << "quelmora: cannot make the home folders in " << options_.homeDir->string() << "\n";
            return false;
        }
        platform::UserDefaults::standard().reload();
    } else {
        try {
            temporaryHome_ = std::make_unique<platform::testing::TempHome>();
        } catch (const std::exception& error) {
            err << "quelmora: " << error.what() << "\n";
            return false;
        }
    }
    err << "quelmora: home " << platform::AppPaths::home().string() << "\n";
    return true;
}

} // namespace runner
