#include "news/TipPhotoArchive.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

#include <minizip/zip.h>

namespace fs = std::filesystem;

namespace {

// The general-purpose flag that marks an entry name as UTF-8.
constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr std::size_t kChunk = 256 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The entry's date: the file's modification time in the phone's time zone.
zip_fileinfo entryInfo(const struct stat& status)
{
    zip_fileinfo info{};
    std::tm local{};
    const std::time_t modified = status.st_mtime;
    localtime_r(&modified, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

// A PNG or a JPEG, by its first bytes: its data is compressed already.
bool holdsCompressedPicture(std::string_view head)
{
    return head.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8)) || head.starts_with("\xff\xd8\xff");
}

// Adds one file as a deflated entry; false when it cannot be read or written whole.
bool addEntry(zipFile zip, const fs::path& path, std::vector<char>& buffer)
{
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    struct stat status {};
    if (!in || fstat(fileno(in.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::size_t read = std::fread(buffer.data(), 1, buffer.size(), in.get());
    // A camera photo's PNG (16.8 MB) came out of deflate no smaller at level
    // 6 and a thousandth smaller at level 1, after 0.4 s of search either way
    // in a release build, a seventh of what writing the PNG took. Its entry
    // is deflated at level 0, as stored blocks, which every reader of
    // deflated entries reads.
    const int level = holdsCompressedPicture({buffer.data(), read}) ? Z_NO_COMPRESSION : Z_DEFAULT_COMPRESSION;
    const zip_fileinfo info = entryInfo(status);
    const std::string name = path.filename().string();
    const int zip64 = static_cast<unsigned long long>(status.st_size) >= 0xffffffffULL ? 1 : 0;
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8NameFlag,
                                zip64) != ZIP_OK)
        return false;
    bool whole = true;
    for (;;) {
        if (read > 0 && zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(read)) != ZIP_OK) {
            whole = false;
            break;
        }
        if (read < buffer.size()) {
            whole = std::ferror(in.get()) == 0;
            break;
        }
        read = std::fread(buffer.data(), 1, buffer.size(), in.get());
    }
    return zipCloseFileInZip(zip) == ZIP_OK && whole;
}

} // namespace

bool TipPhotoArchive::write(const fs::path& archive, const std::vector<fs::path>& files)
{
    // The archive is built beside its place and moved there when whole, so a
    // failure never leaves a truncated archive where the old one was.
    fs::path partial = archive;
    partial += ".part";
    zipFile zip = zipOpen64(partial.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    std::vector<char> buffer(kChunk);
    bool whole = true;
    for (const fs::path& file : files) {
        if (!addEntry(zip, file, buffer)) {
            whole = false;
            break;
        }
    }
    // The close writes the central directory: without it there is no archive.
    whole = zipClose(zip, nullptr) == ZIP_OK && whole;
    std::error_code error;
    if (whole) {
        fs::rename(partial, archive, error);
        whole = !error;
    }
    if (!whole)
        fs::remove(partial, error);
    return whole;
}
