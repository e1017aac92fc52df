#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace platform {

// Whole-file reads and crash-safe whole-file writes for the small stores of the
// app's home (user defaults, keychain items).
class AtomicFile {
public:
    // Writes `contents` to a new temporary file beside `path` (a unique name,
    // so writers of one path never share it) with the given mode, flushes it to
    // the disk, renames it over `path` and flushes the folder, so a crash at any
    // moment leaves either the old file or the new one, never a mixture. False
    // when any step fails; `path` is then untouched and no temporary file stays.
    // A cache, which may lose a file but must never show half of one, passes
    // `durable` false to skip the flushes.
    static bool write(const std::filesystem::path& path, std::string_view contents, mode_t mode,
                      bool durable = true);

    // The whole file, or nothing when it does not exist or cannot be read;
    // `failure` then says why: no_such_file_or_directory for a file that is
    // not there, which stays so, unlike a read that failed for a moment (too
    // many files open) and may pass when it is tried again.
    static std::optional<std::string> read(const std::filesystem::path& path, std::error_code* failure = nullptr);
    // Whether a read that failed so may pass when tried again: the process or
    // the system out of descriptors or memory for a moment.
    static bool mayPassLater(const std::error_code& failure);
};

} // namespace platform
