/*
 * Implements whole-file reads and replace-by-rename writes. write fills a unique temporary file in
 * the target's own folder, so the rename stays on one filesystem and swaps the whole file in one
 * step. It syncs both the file and the folder when the write is durable. read loops over 16 KiB
 * chunks and reports errno through an error_code, which mayPassLater sorts into lasting and
 * passing failures.
 */
#include "platform/foundation/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool writeAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        // write may take only part of the buffer, so the loop goes on from where it stopped; an
        // interrupted call is retried.
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder)
{
    // Syncing the folder makes the rename itself last; a failure to open or sync the folder is not
    // reported.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool AtomicFile::write(const std::filesystem::path& path, std::string_view contents, mode_t mode, bool durable)
{
    std::filesystem::path folder = path.parent_path();
    // For "a/prefs.json", the temporary file is "a/.prefs.json.tmp-XXXXXX", and mkstemp replaces
    // the X's in place.
    std::string temporary = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // fchmod sets the requested mode regardless of the umask, since mkstemp creates the file
    // owner-only.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, contents) && (!durable || ::fsync(fd) == 0);
    // The file is closed even when an earlier step failed, and a failing close also fails the
    // write.
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (durable)
        syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path, std::error_code* failure)
{
    auto failed = [failure](int code) -> std::optional<std::string> {
        if (failure)
            *failure = std::error_code(code, std::generic_category());
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    std::string contents;
    // Taken at the file's size at once: an archive of megabytes would
    // otherwise be copied again each time the string outgrew its memory.
    struct stat status {};
    // Only regular files with a positive size are reserved for; other files are still read by the
    // loop.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        contents.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            contents.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            const int code = errno;
            ::close(fd);
            return failed(code);
        }
    }
    ::close(fd);
    // Cleared on success, so an error_code the caller reuses does not keep an earlier failure.
    if (failure)
        failure->clear();
    return contents;
}

bool AtomicFile::mayPassLater(const std::error_code& failure)
{
    // Only generic-category codes, which read produces, can count as passing.
    if (failure.category() != std::generic_category())
        return false;
    switch (failure.value()) {
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case ENOBUFS:
    case EAGAIN:
    case EINTR:
        return true;
    default:
        return false;
    }
}

} // namespace platform
