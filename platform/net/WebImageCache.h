#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/graphics/RgbaBitmap.h"

namespace platform {

class Image;

// The web images' two caches: decoded images in memory, each at the size it
// was decoded to for a view (`shown`, in pixels; Image::decode), so that two
// views of one address at two sizes each have their own, and views of a
// picture smaller than both share it whole; counted by the bytes of their
// pixels, the least recently used dropped beyond a budget. And the
// downloaded bytes on disk, one file per URL in the home's
// Library/Caches/ImageCache, kept within a size by cleanDisk() at launch.
// Safe to use from any thread.
class WebImageCache {
public:
    static WebImageCache& shared();

    std::filesystem::path diskPath() const;

    std::shared_ptr<Image> memoryImage(const std::string& url, PixelSize shown);
    // The disk copy, decoded for `shown` and kept in memory from then on;
    // nothing when there is none or it no longer decodes (a damaged file is removed).
    std::shared_ptr<Image> diskImage(const std::string& url, PixelSize shown);
    // Keeps a decoded image in memory and the downloaded bytes on disk.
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
    // The bytes of the pixels held in memory, and the most it holds.
    std::size_t memoryBytes() const;
    std::size_t memoryBudget() const;
    void setMemoryBudget(std::size_t bytes);

    static constexpr std::size_t kDefaultMemoryBudget = 64u << 20;

private:
    static constexpr std::uintmax_t kDefaultMaxDiskBytes = 100u << 20;
    static constexpr double kMaxAgeSeconds = 7 * 24 * 3600;

    // An address and the size its picture was decoded to.
    using Key = std::pair<std::string, std::pair<int, int>>;

    std::filesystem::path fileFor(const std::string& url) const;
    void remember(const std::string& url, const std::shared_ptr<Image>& image);
    void keepWithinBudget();

    mutable std::mutex mutex_;
    std::list<Key> recency_;  // most recent first
    struct Entry {
        std::shared_ptr<Image> image;
        std::size_t cost = 0;
        PixelSize picture;  // the picture's own size, whatever it was decoded to
        std::list<Key>::iterator position;
    };
    using Memory = std::map<Key, Entry>;
    // Drops one picture from memory and its count; the next one of the map.
    Memory::iterator forget(Memory::iterator it);
    Memory memory_;
    std::size_t memoryCost_ = 0;
    std::size_t memoryBudget_ = kDefaultMemoryBudget;
    std::uintmax_t maxDiskBytes_ = kDefaultMaxDiskBytes;
};

} // namespace platform
