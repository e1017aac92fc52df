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
    auto path = fileFor(url);
    auto bytes = AtomicFile::read(path);
    if (!bytes)
        return nullptr;
    auto image = Image::decode(*bytes, shown);
    std::error_code ec;
    if (!image) {
        std::filesystem::remove(path, ec);
        return nullptr;
    }
    // A picture in use counts as new, so the size limit drops those unused longest.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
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
    std::error_code ec;
    std::filesystem::create_directories(diskPath(), ec);
    // A reader never meets half a file, and two writers of one URL never share
    // a temporary file; a cache need not survive a crash, so nothing is flushed.
    AtomicFile::write(fileFor(url), bytes, 0644, false);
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
    std::error_code ec;
    std::filesystem::remove_all(diskPath(), ec);
    std::filesystem::create_directories(diskPath(), ec);
}

void WebImageCache::cleanDisk()
{
    namespace fs = std::filesystem;
    struct File {
        fs::path path;
        fs::file_time_type written;
        std::uintmax_t size = 0;
    };
    std::vector<File> kept;
    std::uintmax_t total = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    const auto maxAge =
        std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::duration<double>(kMaxAgeSeconds));
    for (const auto& entry : fs::directory_iterator(diskPath(), ec)) {
        std::error_code entryError;
        File file{entry.path(), entry.last_write_time(entryError), 0};
        if (!entryError)
            file.size = entry.file_size(entryError);
        // Only files named by a digest are pictures; anything else is what a
        // write cut short left (a temporary file) and goes too.
        if (entryError || !isDigestName(file.path.filename().string()) || now - file.written > maxAge) {
            fs::remove_all(file.path, entryError);
            continue;
        }
        total += file.size;
        kept.push_back(std::move(file));
    }
    std::sort(kept.begin(), kept.end(), [](const File& a, const File& b) { return a.written < b.written; });
    const std::uintmax_t limit = maxDiskBytes();
    for (const auto& file : kept) {
        if (total <= limit)
            break;
        std::error_code removeError;
        if (fs::remove(file.path, removeError))
            total -= file.size;
    }
}

std::uintmax_t WebImageCache::maxDiskBytes() const
{
    std::lock_guard lock(mutex_);
    return maxDiskBytes_;
}

void WebImageCache::setMaxDiskBytes(std::uintmax_t bytes)
{
    std::lock_guard lock(mutex_);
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
