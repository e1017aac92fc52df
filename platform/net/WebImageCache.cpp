#include "platform/net/WebImageCache.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/foundation/AppPaths.h"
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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    auto image = Image::decode(bytes);
    if (!image) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    remember(url, image);
    return image;
}

void WebImageCache::store(const std::string& url, const std::shared_ptr<Image>& image, const std::string& bytes)
{
    if (!image)
        return;
    {
        std::lock_guard lock(mutex_);
        remember(url, image);
    }
    std::error_code ec;
    std::filesystem::create_directories(diskPath(), ec);
    // Written beside and renamed, so a reader never meets half a file.
    auto path = fileFor(url);
    auto temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return;
    }
    std::filesystem::rename(temporary, path, ec);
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
    std::error_code ec;
    auto now = std::filesystem::file_time_type::clock::now();
    auto maxAge = std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
        std::chrono::duration<double>(kMaxAgeSeconds));
    for (const auto& entry : std::filesystem::directory_iterator(diskPath(), ec)) {
        std::error_code entryError;
        auto written = entry.last_write_time(entryError);
        if (!entryError && now - written > maxAge)
            std::filesystem::remove(entry.path(), entryError);
    }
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
