#include "app/AppRunner.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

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
#include "platform/foundation/AtomicFile.h"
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

// Where a kept home remembers the stand-in server's port of its last run: in
// the home, beside the app's own folders, so the app never reads it.
std::filesystem::path standInFile()
{
    return platform::AppPaths::home() / "stand-in.json";
}

// The port of the stand-in server that the home's last run used; 0 when none.
// Throws when the file is there but cannot be read: a run on another port
// would leave the home's stored addresses on a port another program may hold.
int keptStandInPort()
{
    std::error_code failure;
    const std::optional<std::string> text = platform::AtomicFile::read(standInFile(), &failure);
    if (!text && failure != std::errc::no_such_file_or_directory)
        throw std::runtime_error("cannot read " + standInFile().string() + ": " + failure.message());
    auto kept = platform::json::parse(text.value_or(""));
    const int port = kept ? platform::json::intValue(platform::json::member(*kept, "port")) : 0;
    return port > 0 && port < 65536 ? port : 0;
}

void keepStandInPort(int port)
{
    std::ofstream out(standInFile(), std::ios::trunc);
    out << nlohmann::json{{"port", port}}.dump() << "\n";
}

// `text` with every "127.0.0.1:<from>" (a whole port, not the start of a
// longer one) made "127.0.0.1:<to>"; the slashes before it may be escaped.
std::string movedToPort(std::string text, int from, int to)
{
    const std::string old = "127.0.0.1:" + std::to_string(from);
    const std::string now = "127.0.0.1:" + std::to_string(to);
    for (auto at = text.find(old); at != std::string::npos; at = text.find(old, at)) {
        const std::size_t end = at + old.size();
        if (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            at = end;
            continue;
        }
        text.replace(at, old.size(), now);
        at += now.size();
    }
    return text;
}

// Points the addresses the app keeps in its user defaults (the cached
// channel list's page addresses) at the stand-in server's new port.
void moveStoredAddresses(int from, int to)
{
    auto& defaults = platform::UserDefaults::standard();
    for (const auto& key : defaults.keys()) {
        const nlohmann::json value = defaults.object(key);
        if (!value.is_string() && !value.is_structured())
            continue;
        const std::string text = value.dump();
        const std::string moved = movedToPort(text, from, to);
        if (moved != text)
            if (auto changed = platform::json::parse(moved))
                defaults.setObject(key, *changed);
    }
    defaults.synchronize();
}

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
    if (!setUpHome(err) || !setUpSettings(err))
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
    interpreter.setOrderTaking(orderTaking_);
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
        orderTaking_ = devserver::SampleRoutes::install(*server_, QUELMORA_SAMPLE_DATA_DIR).use;
        startStandIn(err);
    } catch (const std::exception& error) {
        err << "quelmora: cannot start the stand-in server: " << error.what() << "\n";
        return false;
    }
    // The app starts only with every address of its settings at the stand-in:
    // one left out would take the sample reader's password to the outlet.
    try {
        platform::Settings::setOverrides(devserver::BaseUrlOverrides::pointingAt(server_->baseUrl()));
    } catch (const std::exception& error) {
        err << "quelmora: " << error.what() << "\n";
        return false;
    }
    err << "quelmora: stand-in server with the sample data at " << server_->baseUrl() << "\n";
    return true;
}

void AppRunner::startStandIn(std::ostream& err)
{
    // A fresh home knows no address: any free port does.
    if (!options_.homeDir) {
        server_->start();
        return;
    }
    // A kept home's cached addresses name the port of its last run: the
    // stand-in listens there again, or, when another program holds it, on a
    // free port, and the cached addresses are moved to it.
    const int kept = keptStandInPort();
    bool started = false;
    if (kept > 0) {
        try {
            server_->start("127.0.0.1", kept);
            started = true;
        } catch (const std::exception&) {
            err << "quelmora: the home's stand-in port " << kept << " is taken\n";
        }
    }
    if (!started)
        server_->start();
    if (kept > 0 && server_->port() != kept) {
        moveStoredAddresses(kept, server_->port());
        err << "quelmora: the home's stored addresses now point at port " << server_->port() << "\n";
    }
    keepStandInPort(server_->port());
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
