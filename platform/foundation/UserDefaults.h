#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// The app's settings kept between runs, by key: texts, integers, reals,
// booleans, data (held as a JSON binary value), arrays and dictionaries.
//
// They live in <home>/Library/Preferences/defaults.json (mode 0600), written
// whole and atomically at every change, so a crash never loses a change that
// was made or leaves half a file. A file that cannot be read back (corrupt or
// truncated) is renamed aside as defaults.json.corrupt (mode 0600, in place
// of an older copy: only the newest is kept), reported once on stderr, and the
// app goes on with empty defaults.
class UserDefaults {
public:
    static UserDefaults& standard();

    // Setting a null value removes the key, as setting nil does on the phone.
    void setObject(std::string_view key, const nlohmann::json& value);
    void setString(std::string_view key, std::string_view value);
    void setInteger(std::string_view key, long long value);
    void setDouble(std::string_view key, double value);
    void setBool(std::string_view key, bool value);
    void setData(std::string_view key, const std::vector<uint8_t>& bytes);
    void removeObject(std::string_view key);

    // The stored value; null when the key is absent.
    nlohmann::json object(std::string_view key) const;
    // A text, or a number's or boolean's decimal text; nothing for other
    // kinds and for an absent key.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // Numbers, booleans and texts read as platform::json reads them; 0 or
    // false for anything else.
    long long integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    // Data stored with setData (or as a binary value); nothing otherwise.
    std::optional<std::vector<uint8_t>> dataForKey(std::string_view key) const;

    // Writes the file again when an earlier write failed; true when the file
    // holds every value.
    bool synchronize();

    // Forgets the values in memory and reads the file of the current home
    // again, as a restart of the app would.
    void reload();

    std::vector<std::string> keys() const;

private:
    UserDefaults() = default;
    void ensureLoadedLocked() const;
    void loadLocked() const;
    bool saveLocked();
    std::filesystem::path filePath() const;

    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable nlohmann::json values_ = nlohmann::json::object();
    bool dirty_ = false;
};

} // namespace platform
