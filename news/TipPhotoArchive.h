#pragma once

#include <filesystem>
#include <vector>

// The zip archive a news tip's photos travel in: one deflated entry per file,
// named by the file's own name (UTF-8), dated by its modification time. A
// PNG or JPEG file (told by its first bytes) is deflated at level 0, as stored
// blocks: its own compression leaves deflate nothing to find.
class TipPhotoArchive {
public:
    // Writes the archive of `files` at `archive`, replacing an older one only
    // once the new one is whole. False when any step fails (a file that cannot
    // be read, a write, the archive's close); then no new archive is left and
    // an older one stays as it was.
    static bool write(const std::filesystem::path& archive, const std::vector<std::filesystem::path>& files);
};
