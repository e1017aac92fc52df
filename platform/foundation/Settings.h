#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// The build settings: server base URLs, the tenant id and the keys of the
// outside clients. They come from settings.json in the bundle, with overrides
// merged over them (the runner's --settings file, the test harness's servers).
// Set up on the main thread before other threads read them.
class Settings {
public:
    // The setting's text (a number gives its decimal text); the empty text
    // when the key is unknown. Loads the bundle's file on first use, and at
    // each use after a read of it that failed (too many files open), until
    // one succeeds.
    static std::string value(std::string_view key);

    // Every setting, overrides applied, as they are now: a copy, which a later
    // load (which any use makes while the file cannot be read, from any
    // thread), override or reset leaves as it was. Hold it in a variable of
    // its own before walking it: a member reached through the temporary ends
    // with the statement.
    static nlohmann::json all();

    // all(), but only with the bundle's file in it: nothing while the file is
    // missing, cannot be read (this use reads it again after a read that
    // failed) or is not a JSON object. For a caller that makes settings of
    // the file's once, as the overrides that point every server address at a
    // stand-in: made from the overrides alone, they would leave the file's own
    // addresses to whichever later use reads it.
    static std::optional<nlohmann::json> allWithFile();

    // Reads settings.json from the bundle again. A missing or broken file is
    // reported on stderr (one that cannot be read, once) and leaves only the
    // overrides.
    static void load();

    // Merges the members of `object` over the settings; a later override of a
    // key wins over an earlier one. Anything but an object is ignored.
    static void setOverrides(const nlohmann::json& object);

    // Drops every override; the next use reads the file again.
    static void reset();
};

} // namespace platform
