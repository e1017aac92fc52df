#include "platform/foundation/Settings.h"

#include <iostream>
#include <mutex>
#include <utility>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    bool loaded = false;
    // The file was read whole and is a JSON object.
    bool fileInUse = false;
    bool toldUnread = false;
    nlohmann::json file = nlohmann::json::object();
    nlohmann::json overrides = nlohmann::json::object();
    nlohmann::json merged = nlohmann::json::object();
};

State& state()
{
    static State instance;
    return instance;
}

void merge(State& s)
{
    s.merged = s.file;
    s.merged.update(s.overrides);
}

void loadLocked(State& s)
{
    std::filesystem::path path = AppPaths::resources() / "settings.json";
    s.file = nlohmann::json::object();
    std::optional<std::string> text = AtomicFile::read(path);
    // A read that failed (the process out of descriptors for a moment) is not
    // kept: the next need reads the file again, rather than the run going on
    // without a server address. A file read whole but unusable stays so.
    s.loaded = text.has_value();
    std::optional<nlohmann::json> parsed = text ? json::parse(*text) : std::nullopt;
    s.fileInUse = parsed && parsed->is_object();
    if (s.fileInUse)
        s.file = std::move(*parsed);
    else if (text)
        std::cerr << "quelmora: the settings file " << path << " is not a JSON object\n";
    else if (!std::exchange(s.toldUnread, true))
        std::cerr << "quelmora: the settings file " << path << " is missing or cannot be read\n";
    merge(s);
}

void ensureLoaded(State& s)
{
    if (!s.loaded)
        loadLocked(s);
}

} // namespace

std::string Settings::value(std::string_view key)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    ensureLoaded(s);
    return json::textValue(json::member(s.merged, key));
}

nlohmann::json Settings::all()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    ensureLoaded(s);
    return s.merged;
}

std::optional<nlohmann::json> Settings::allWithFile()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    ensureLoaded(s);
    if (!s.fileInUse)
        return std::nullopt;
    return s.merged;
}

void Settings::load()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    loadLocked(s);
}

void Settings::setOverrides(const nlohmann::json& object)
{
    if (!object.is_object())
        return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overrides.update(object);
    merge(s);
}

void Settings::reset()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overrides = nlohmann::json::object();
    s.file = nlohmann::json::object();
    s.merged = nlohmann::json::object();
    s.loaded = false;
    s.fileInUse = false;
    s.toldUnread = false;
}

} // namespace platform
