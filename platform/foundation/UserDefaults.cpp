#include "platform/foundation/UserDefaults.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <system_error>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {

// On disk, data is an object {"$data": "<base64>"}. So that no stored
// dictionary can be mistaken for data, every dictionary key that begins with
// "$" is written with one more "$" in front.
constexpr std::string_view kDataTag = "$data";

nlohmann::json encode(const nlohmann::json& value)
{
    if (value.is_binary())
        return nlohmann::json{{kDataTag, base64::encode(value.get_binary())}};
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, member] : value.items())
            out[key.starts_with('$') ? "$" + key : key] = encode(member);
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value)
            out.push_back(encode(element));
        return out;
    }
    return value;
}

// The stored value, or nothing when the file holds something no write makes.
std::optional<nlohmann::json> decode(const nlohmann::json& stored)
{
    if (stored.is_object()) {
        if (stored.size() == 1 && stored.contains(kDataTag)) {
            const nlohmann::json& text = stored.at(kDataTag);
            std::optional<std::vector<uint8_t>> bytes =
                text.is_string() ? base64::decode(text.get_ref<const std::string&>()) : std::nullopt;
            if (!bytes)
                return std::nullopt;
            return nlohmann::json::binary(std::move(*bytes));
        }
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, member] : stored.items()) {
            if (key.starts_with('$') && !key.starts_with("$$"))
                return std::nullopt;
            std::optional<nlohmann::json> decoded = decode(member);
            if (!decoded)
                return std::nullopt;
            out[key.starts_with('$') ? key.substr(1) : key] = std::move(*decoded);
        }
        return out;
    }
    if (stored.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : stored) {
            std::optional<nlohmann::json> decoded = decode(element);
            if (!decoded)
                return std::nullopt;
            out.push_back(std::move(*decoded));
        }
        return out;
    }
    return stored;
}

// Keeps the unreadable file as the one copy beside it, in place of an older
// copy: such a file may hold a session or a password, so copies must neither
// pile up nor be readable by anyone but the owner. False when the file is
// still where it was.
bool setAside(const std::filesystem::path& path, const std::string& why)
{
    std::filesystem::path aside = path;
    aside += ".corrupt";
    std::error_code error;
    // The older copy goes first, whatever it is: rename() replaces a file only
    // with a file and a folder only with an empty folder, and either may have
    // stood in the file's place once.
    std::filesystem::remove_all(aside, error);
    std::filesystem::rename(path, aside, error);
    if (error) {
        std::cerr << "quelmora: the user defaults file " << path << " could not be read (" << why
                  << ") nor set aside (" << error.message()
                  << "); the app starts with empty defaults and writes none over it\n";
        return false;
    }
    const bool folder = std::filesystem::is_directory(std::filesystem::symlink_status(aside, error));
    std::filesystem::permissions(aside,
                                 folder ? std::filesystem::perms::owner_all
                                        : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, error);
    // Numbered copies that earlier versions left.
    const std::string numbered = path.filename().string() + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error))
        if (entry.path().filename().string().starts_with(numbered))
            std::filesystem::remove(entry.path(), error);
    std::cerr << "quelmora: the user defaults file " << path << " could not be read (" << why << "); it was kept as "
              << aside << " and the app starts with empty defaults\n";
    return true;
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    // Never destroyed, so that a thread still running as the process exits
    // reads nothing freed; what is not written yet is written at a normal exit.
    static UserDefaults* const instance = [] {
        auto* made = new UserDefaults;
        std::atexit([] { standard().synchronize(); });
        return made;
    }();
    return *instance;
}

std::filesystem::path UserDefaults::filePath() const
{
    return AppPaths::preferences() / "defaults.json";
}

void UserDefaults::ensureLoadedLocked() const
{
    if (!loaded_)
        loadLocked();
}

void UserDefaults::loadLocked() const
{
    std::filesystem::path path = filePath();
    std::error_code failure;
    std::optional<std::string> text = AtomicFile::read(path, &failure);
    // Not read for a moment (too many files open): memory holds only the
    // changes made since, the next use reads again, and nothing is written
    // over the file until it has been read, as it holds what memory lacks.
    loaded_ = text || !AtomicFile::mayPassLater(failure);
    values_ = nlohmann::json::object();
    unreadableInPlace_ = false;
    // There but never to be read (no permission, an I/O error, a folder in its
    // place): what it holds is not known, so it is kept aside like a corrupt
    // one rather than written over by the next change.
    if (!text && loaded_ && failure != std::errc::no_such_file_or_directory)
        unreadableInPlace_ = !setAside(path, failure.message());
    if (text) {
        std::optional<nlohmann::json> parsed = json::parse(*text);
        std::optional<nlohmann::json> decoded = parsed && parsed->is_object() ? decode(*parsed) : std::nullopt;
        if (decoded && decoded->is_object())
            values_ = std::move(*decoded);
        else
            unreadableInPlace_ = !setAside(path, "it is not a defaults file");
    }
    for (const auto& [key, value] : unreadChanges_.items()) {
        if (value.is_null())
            values_.erase(key);
        else
            values_[key] = value;
    }
    if (loaded_)
        unreadChanges_ = nlohmann::json::object();
}

bool UserDefaults::saveLocked()
{
    // Not over a file not read yet: the write waits, as a failed one does, for
    // the next change or synchronize() (each of which reads first). Nor over
    // one that could not be set aside: the changes stay in memory.
    if (!loaded_ || unreadableInPlace_) {
        pending_ = false;
        dirty_ = true;
        return false;
    }
    // Invalid UTF-8 in a stored text is written as U+FFFD rather than refused.
    std::string text = encode(values_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    pending_ = false;
    dirty_ = !AtomicFile::write(pendingPath_, text + "\n", 0600);
    return !dirty_;
}

void UserDefaults::writeIfChanged()
{
    std::lock_guard lock(mutex_);
    writeQueued_ = false;
    if (pending_)
        saveLocked();
}

void UserDefaults::queueWriteLocked()
{
    if (writeQueued_)
        return;
    writeQueued_ = true;
    // The write goes behind the work of the turn that made the change. When
    // the loop drops it unrun (its reset between tests), the next change
    // queues another.
    std::shared_ptr<void> queued(nullptr, [this](void*) {
        std::lock_guard lock(mutex_);
        writeQueued_ = false;
    });
    MainQueue::post([this, queued] { writeIfChanged(); });
}

void UserDefaults::setObject(std::string_view key, const nlohmann::json& value)
{
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    bool removing = value.is_null() || value.is_discarded();
    auto found = values_.find(key);
    // A change that changes nothing costs no write: the file already holds it
    // (unless an earlier write failed, which this one then repeats). While the
    // file is unread, memory cannot tell.
    bool unchanged = removing ? found == values_.end() : (found != values_.end() && *found == value);
    if (unchanged && !dirty_ && loaded_)
        return;
    if (removing)
        values_.erase(std::string(key));
    else
        values_[std::string(key)] = value;
    if (!loaded_)
        unreadChanges_[std::string(key)] = removing ? nlohmann::json(nullptr) : value;
    if (!dirty_)
        pendingPath_ = filePath();
    dirty_ = true;
    pending_ = true;
    queueWriteLocked();
}

void UserDefaults::setString(std::string_view key, std::string_view value)
{
    setObject(key, std::string(value));
}

void UserDefaults::setInteger(std::string_view key, long long value)
{
    setObject(key, value);
}

void UserDefaults::setDouble(std::string_view key, double value)
{
    setObject(key, value);
}

void UserDefaults::setBool(std::string_view key, bool value)
{
    setObject(key, value);
}

void UserDefaults::setData(std::string_view key, const std::vector<uint8_t>& bytes)
{
    setObject(key, nlohmann::json::binary(bytes));
}

void UserDefaults::removeObject(std::string_view key)
{
    setObject(key, nullptr);
}

nlohmann::json UserDefaults::object(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    return json::member(values_, key);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const
{
    nlohmann::json value = object(key);
    if (value.is_string() || value.is_number() || value.is_boolean())
        return json::textValue(value);
    return std::nullopt;
}

long long UserDefaults::integerForKey(std::string_view key) const
{
    return json::longValue(object(key));
}

double UserDefaults::doubleForKey(std::string_view key) const
{
    return json::doubleValue(object(key));
}

bool UserDefaults::boolForKey(std::string_view key) const
{
    return json::boolValue(object(key));
}

std::optional<std::vector<uint8_t>> UserDefaults::dataForKey(std::string_view key) const
{
    nlohmann::json value = object(key);
    if (!value.is_binary())
        return std::nullopt;
    return std::vector<uint8_t>(value.get_binary());
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    return dirty_ ? saveLocked() : true;
}

void UserDefaults::reload()
{
    std::lock_guard lock(mutex_);
    if (dirty_)
        saveLocked();
    dirty_ = false;
    pending_ = false;
    // As at an exit, changes that could not be written (their file never
    // read) go; they belong to the file before the reload.
    unreadChanges_ = nlohmann::json::object();
    loadLocked();
}

std::vector<std::string> UserDefaults::keys() const
{
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    std::vector<std::string> out;
    for (const auto& [key, value] : values_.items())
        out.push_back(key);
    return out;
}

} // namespace platform
