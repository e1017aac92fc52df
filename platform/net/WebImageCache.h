#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class Image;

// The web images' two caches: decoded images in memory (the least recently
// used dropped beyond a budget) and the downloaded bytes on disk, one file per
// URL in the home's Library/Caches/ImageCache, kept within a size by
// cleanDisk() at launch. Safe to use from any thread.
class WebImageCache {
public:
    static WebImageCache& shared();

    std::filesystem::path diskPath() const;

    std::shared_ptr<Image> memoryImage(const std::string& url);
    // The disk copy, decoded and kept in memory from then on; nothing when there
    // is none or it no longer decodes (a damaged file is removed).
    std::shared_ptr<Image> diskImage(const std::string& url);
    // Keeps a downloaded image in memory and its bytes on disk.
    void store(const std::string& url, const std::shared_ptr<Image>& image, std::string_view bytes);

    void clearMemory();
    void clearDisk();
    // Removes what writes cut short left behind, the disk files older than a
    // week and then, the least recently used first, as many more as the disk
    // cache needs to fit in maxDiskBytes().
    void cleanDisk();
    std::uintmax_t maxDiskBytes() const;
    void setMaxDiskBytes(std::uintmax_t bytes);
    std::uintmax_t diskSize() const;
    int diskCount() const;
    std::size_t memoryCount() const;

private:
    static constexpr std::size_t kMemoryBudget = 64u << 20;
    static constexpr std::uintmax_t kDefaultMaxDiskBytes = 100u << 20;
    static constexpr double kMaxAgeSeconds = 7 * 24 * 3600;

    std::filesystem::path fileFor(const std::string& url) const;
    void remember(const std::string& url, const std::shared_ptr<Image>& image);

    mutable std::mutex mutex_;
    std::list<std::string> recency_;  // most recent first
    struct Entry {
        std::shared_ptr<Image> image;
        std::size_t cost = 0;
        std::list<std::string>::iterator position;
    };
    std::map<std::string, Entry> memory_;
    std::size_t memoryCost_ = 0;
    std::uintmax_t maxDiskBytes_ = kDefaultMaxDiskBytes;
};

} // namespace platform
