#include "platform/net/WebImageCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/graphics/Image.h"

namespace platform {

namespace {

// Files are named by a digest of their URL, so any URL is a safe file name.
std::string digest(const std::string& text)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), md, &length, EVP_md5(), nullptr);
    std::string hex;
    char buf[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", md[i]);
        hex += buf;
    }
    return hex;
}

bool isDigestName(const std::string& name)
{
    return name.size() == 32 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// What a file of `bytes` takes on the disk: whole blocks.
std::uintmax_t imageFileCost(std::uintmax_t bytes)
{
    constexpr std::uintmax_t block = WebImageCache::kDiskBlockBytes;
    return std::max<std::uintmax_t>(1, (bytes + block - 1) / block) * block;
}

} // namespace

WebImageCache& WebImageCache::shared()
{
    static WebImageCache cache;
    return cache;
}

std::filesystem::path WebImageCache::diskPath() const
{
    return AppPaths::caches() / "ImageCache";
}

std::filesystem::path WebImageCache::fileFor(const std::string& url) const
{
    return diskPath() / digest(url);
}

std::shared_ptr<Image> WebImageCache::memoryImage(const std::string& url, PixelSize shown)
{
    std::lock_guard lock(mutex_);
    // Any picture of the address tells its own size, and so the size it is
    // decoded to for this view.
    auto any = memory_.lower_bound(Key{url, {0, 0}});
    if (any == memory_.end() || any->first.first != url)
        return nullptr;
    const PixelSize size = RgbaBitmap::sizeCovering(any->second.picture, shown);
    auto it = memory_.find(Key{url, {size.width, size.height}});
    if (it == memory_.end())
        return nullptr;
    recency_.splice(recency_.begin(), recency_, it->second.position);
    return it->second.image;
}

std::shared_ptr<Image> WebImageCache::diskImage(const std::string& url, PixelSize shown)
{
    const std::string name = digest(url);
    const auto path = diskPath() / name;
    auto bytes = AtomicFile::read(path);
    if (!bytes)
        return nullptr;
    auto image = Image::decode(*bytes, shown);
    std::error_code ec;
    {
        std::lock_guard diskLock(diskMutex_);
        if (!image) {
            std::filesystem::remove(path, ec);
            diskIndex_.remove(name);
            return nullptr;
        }
        // A picture in use counts as new, so the size limit drops those unused
        // longest: in this run by the index, in the next by the file's time.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
        diskIndex_.use(name);
    }
    std::lock_guard lock(mutex_);
    remember(url, image);
    return image;
}

void WebImageCache::store(const std::string& url, const std::shared_ptr<Image>& image, std::string_view bytes)
{
    if (!image)
        return;
    {
        std::lock_guard lock(mutex_);
        // Downloaded again, the picture may have changed: what was decoded
        // of the older bytes for other views goes.
        for (auto it = memory_.lower_bound(Key{url, {0, 0}}); it != memory_.end() && it->first.first == url;)
            it = forget(it);
        remember(url, image);
    }
    std::lock_guard diskLock(diskMutex_);
    indexDisk();
    std::error_code ec;
    std::filesystem::create_directories(diskPath(), ec);
    // A reader never meets half a file, and two writers of one URL never share
    // a temporary file; a cache need not survive a crash, so nothing is flushed.
    const std::string name = digest(url);
    if (AtomicFile::write(diskPath() / name, bytes, 0644, false))
        diskIndex_.add(name, imageFileCost(bytes.size()));
    dropBeyondLimit();
}

void WebImageCache::storeInMemory(const std::string& url, const std::shared_ptr<Image>& image)
{
    if (!image)
        return;
    std::lock_guard lock(mutex_);
    remember(url, image);
}

void WebImageCache::indexDisk()
{
    namespace fs = std::filesystem;
    const fs::path folder = diskPath();
    if (folder == indexedFolder_)
        return;
    struct Listed {
        std::string name;
        fs::file_time_type used;
        std::uintmax_t cost = 0;
    };
    std::vector<Listed> listed;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code entryError;
        Listed file{entry.path().filename().string(), entry.last_write_time(entryError), 0};
        if (!entryError)
            file.cost = imageFileCost(entry.file_size(entryError));
        if (!entryError && isDigestName(file.name))
            listed.push_back(std::move(file));
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.used < b.used; });
    diskIndex_.clear();
    for (const auto& file : listed)
        diskIndex_.add(file.name, file.cost);
    // A folder that could not be listed now (too many files open) is listed
    // at the next write, rather than its files going uncounted for the run and
    // the cache passing its size; one that is not there yet has none.
    if (!ec || ec == std::errc::no_such_file_or_directory)
        indexedFolder_ = folder;
}

void WebImageCache::remember(const std::string& url, const std::shared_ptr<Image>& image)
{
    const Key key{url, {image->pixelWidth(), image->pixelHeight()}};
    const std::size_t cost = static_cast<std::size_t>(image->pixelWidth()) * image->pixelHeight() * 4;
    const PixelSize picture = image->pictureSize();
    if (auto it = memory_.find(key); it != memory_.end())
        forget(it);
    recency_.push_front(key);
    memory_[key] = {image, cost, picture, recency_.begin()};
    memoryCost_ += cost;
    keepWithinBudget();
}

// The least recently used go first; the newest stays even alone over the
// budget, as a view is showing it.
void WebImageCache::keepWithinBudget()
{
    while (memoryCost_ > memoryBudget_ && recency_.size() > 1)
        forget(memory_.find(recency_.back()));
}

WebImageCache::Memory::iterator WebImageCache::forget(Memory::iterator it)
{
    memoryCost_ -= it->second.cost;
    recency_.erase(it->second.position);
    return memory_.erase(it);
}

void WebImageCache::clearMemory()
{
    std::lock_guard lock(mutex_);
    memory_.clear();
    recency_.clear();
    memoryCost_ = 0;
}

void WebImageCache::clearDisk()
{
    std::lock_guard diskLock(diskMutex_);
    std::error_code ec;
    std::filesystem::remove_all(diskPath(), ec);
    std::filesystem::create_directories(diskPath(), ec);
    diskIndex_.clear();
    indexedFolder_ = diskPath();
}

void WebImageCache::cleanDisk()
{
    namespace fs = std::filesystem;
    std::lock_guard diskLock(diskMutex_);
    const auto now = fs::file_time_type::clock::now();
    const auto maxAge =
        std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::duration<double>(kMaxAgeSeconds));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(diskPath(), ec)) {
        std::error_code entryError;
        const auto written = entry.last_write_time(entryError);
        // Only files named by a digest are pictures; anything else is what a
        // write cut short left (a temporary file) and goes too.
        if (entryError || !isDigestName(entry.path().filename().string()) || now - written > maxAge)
            fs::remove_all(entry.path(), entryError);
    }
    // What is left is listed anew, the least recently used first.
    indexedFolder_.clear();
    indexDisk();
    dropBeyondLimit();
}

void WebImageCache::dropBeyondLimit()
{
    std::error_code ec;
    for (const auto& dropped : diskIndex_.takeBeyond(maxDiskBytes_))
        std::filesystem::remove(diskPath() / dropped, ec);
}

std::uintmax_t WebImageCache::maxDiskBytes() const
{
    std::lock_guard diskLock(diskMutex_);
    return maxDiskBytes_;
}

void WebImageCache::setMaxDiskBytes(std::uintmax_t bytes)
{
    std::lock_guard diskLock(diskMutex_);
    maxDiskBytes_ = bytes;
}

std::uintmax_t WebImageCache::diskSize() const
{
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(diskPath(), ec)) {
        std::error_code entryError;
        if (entry.is_regular_file(entryError))
            total += entry.file_size(entryError);
    }
    return total;
}

int WebImageCache::diskCount() const
{
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(diskPath(), ec)) {
        std::error_code entryError;
        if (entry.is_regular_file(entryError))
            ++count;
    }
    return count;
}

std::size_t WebImageCache::memoryCount() const
{
    std::lock_guard lock(mutex_);
    return memory_.size();
}

std::size_t WebImageCache::memoryBytes() const
{
    std::lock_guard lock(mutex_);
    return memoryCost_;
}

std::size_t WebImageCache::memoryBudget() const
{
    std::lock_guard lock(mutex_);
    return memoryBudget_;
}

void WebImageCache::setMemoryBudget(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    memoryBudget_ = bytes;
    keepWithinBudget();
}

} // namespace platform
