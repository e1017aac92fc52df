#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <minizip/unzip.h>

// The entries of a zip archive on disk, read back with minizip's reader: what
// a server that receives the archive finds in it.
struct ZipEntry {
    std::string name;
    std::string bytes;
    unsigned long compressionMethod = 0;
    unsigned long long compressedSize = 0;
    unsigned long flag = 0;
    tm_unz date{};
};

inline std::vector<ZipEntry> zipEntries(const std::filesystem::path& archive, bool* readable = nullptr)
{
    std::vector<ZipEntry> entries;
    if (readable)
        *readable = false;
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip)
        return entries;
    bool ok = true;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
            break;
        }
        ZipEntry entry{name, std::string(info.uncompressed_size, '\0'), info.compression_method,
                       info.compressed_size, info.flag, info.tmu_date};
        const int read = unzReadCurrentFile(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
        // The CRC is checked when the entry is closed after a whole read.
        ok = ok && read == static_cast<int>(entry.bytes.size()) && unzCloseCurrentFile(zip) == UNZ_OK;
        entries.push_back(std::move(entry));
    }
    unzClose(zip);
    if (readable)
        *readable = ok;
    return entries;
}
