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
#include "platform/net/DiskCacheIndex.h"

namespace platform {

class Image;

// The web images' two caches: decoded images in memory, each at the size it
// was decoded to for a view (`shown`, in pixels; Image::decode), so that two
// views of one address at two sizes each have their own, and views of a
// picture smaller than both share it whole; counted by the bytes of their
// pixels, the least recently used dropped beyond a budget. And the
// downloaded bytes on disk, one file per URL in the home's
// Library/Caches/ImageCache, kept within maxDiskBytes() as they are written:
// each write drops the files least recently written or read until the folder
// fits. A read counts as use by setting the file's time, which is what the
// next run orders the folder by; a picture shown from memory does not reach
// the disk and does not count. cleanDisk() at launch also removes what writes
// cut short and the files older than a week.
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
    // Keeps in memory another size decoded of the bytes stored last for the address.
    void storeInMemory(const std::string& url, const std::shared_ptr<Image>& image);

    void clearMemory();
    void clearDisk();
    // Removes what writes cut short left behind, the disk files older than a
    // week and then, the least recently used first (by their files' times),
    // as many more as the disk cache needs to fit in maxDiskBytes().
    void cleanDisk();
    // The most the disk files take, each counted in whole blocks of the
    // disk, as it takes them whatever its length: many small pictures fill a
    // disk beyond the sum of their lengths. A new limit holds from the next
    // write or clean-up.
    std::uintmax_t maxDiskBytes() const;
    void setMaxDiskBytes(std::uintmax_t bytes);
    static constexpr std::uintmax_t kDiskBlockBytes = 4096;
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
    // Lists the folder into the index, once for each folder (the home may
    // change); with diskMutex_ held.
    void indexDisk();
    // Removes the least recently used files until the rest fit in
    // maxDiskBytes(); with diskMutex_ held.
    void dropBeyondLimit();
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

    // Held while a file is written, removed or its use counted, so that the
    // index and the folder never differ; apart from mutex_, so that a write
    // never holds up the main thread's memory look-ups.
    mutable std::mutex diskMutex_;
    DiskCacheIndex diskIndex_;
    std::filesystem::path indexedFolder_; // empty until the folder is listed
    std::uintmax_t maxDiskBytes_ = kDefaultMaxDiskBytes;
};

} // namespace platform
