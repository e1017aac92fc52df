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

std::shared_ptr<Image> WebImageCache::memoryImage(const std::string& url)
{
    std::lock_guard lock(mutex_);
    auto it = memory_.find(url);
    if (it == memory_.end())
        return nullptr;
    recency_.splice(recency_.begin(), recency_, it->second.position);
    return it->second.image;
}

std::shared_ptr<Image> WebImageCache::diskImage(const std::string& url)
{
    auto path = fileFor(url);
    auto bytes = AtomicFile::read(path);
    if (!bytes)
        return nullptr;
    auto image = Image::decode(*bytes);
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
    std::size_t cost = static_cast<std::size_t>(image->pixelWidth()) * image->pixelHeight() * 4;
    if (auto it = memory_.find(url); it != memory_.end()) {
        memoryCost_ -= it->second.cost;
        recency_.erase(it->second.position);
        memory_.erase(it);
    }
    recency_.push_front(url);
    memory_[url] = {image, cost, recency_.begin()};
    memoryCost_ += cost;
    while (memoryCost_ > kMemoryBudget && recency_.size() > 1) {
        auto last = memory_.find(recency_.back());
        memoryCost_ -= last->second.cost;
        memory_.erase(last);
        recency_.pop_back();
    }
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

} // namespace platform
