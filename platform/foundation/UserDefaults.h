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
// whole and atomically, so a crash never leaves half a file. A change is kept
// in memory and written at the end of the main run loop's turn that made it:
// the write is queued behind the work already queued, so every change of the
// turn goes in one write. synchronize() writes at once, so a value that must
// survive a crash right after it is stored is followed by it. Changes not yet
// written when the process ends normally (main returns, exit) are written
// then. A file that cannot be read back (corrupt or truncated), or that is
// there but can never be read (no permission, an I/O error, a folder in its
// place), is renamed aside as defaults.json.corrupt (mode 0600, in place of an
// older copy, file or folder: only the newest is kept) before anything is
// written, reported once on stderr, and the app goes on with empty defaults.
// One that cannot be set aside is never written over: the changes stay in
// memory (synchronize() is false) and the next start tries again. A file that
// could not be read for a moment (the process out of descriptors) is read
// again at the next use, and is never written over before it has been read:
// the changes made meanwhile are laid over what it holds then, and written
// with the next change or synchronize().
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

    // Writes the changes not yet in the file now; true when the file holds
    // every value.
    bool synchronize();

    // Writes the changes not yet in the file, forgets the values in memory and
    // reads the file of the current home again, as an exit and a new start of
    // the app would.
    void reload();

    std::vector<std::string> keys() const;

private:
    UserDefaults() = default;
    void ensureLoadedLocked() const;
    void loadLocked() const;
    bool saveLocked();
    void writeIfChanged();
    void queueWriteLocked();
    std::filesystem::path filePath() const;

    mutable std::mutex mutex_;
    // The file has been read (or there is none): false also after a read that
    // failed for a moment, so that the next use reads again.
    mutable bool loaded_ = false;
    mutable nlohmann::json values_ = nlohmann::json::object();
    // The file could not be read nor set aside: nothing is written over it.
    mutable bool unreadableInPlace_ = false;
    // The changes made while the file could not be read, by key (a removal
    // as null), laid over what it holds once it is read.
    mutable nlohmann::json unreadChanges_ = nlohmann::json::object();
    // The file lacks a change (not written yet, or its write failed).
    bool dirty_ = false;
    // A change waits for the end of the turn; a failed write does not, so that
    // a full disk is not tried again at every turn (the next change or
    // synchronize() tries).
    bool pending_ = false;
    bool writeQueued_ = false;
    // The file the changes belong to: the home's when the first of them was made.
    std::filesystem::path pendingPath_;
};

} // namespace platform
