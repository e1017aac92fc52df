#include "platform/net/WebImageManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/net/ImageDecodeQueue.h"
#include "platform/net/WebImageCache.h"

namespace platform {

namespace {

// A damaged or too large picture is no picture; neither is one whose decoding
// ran out of memory, which must not take the picture thread down with it.
std::shared_ptr<Image> decodedOrNothing(std::string_view bytes, PixelSize shown)
{
    try {
        return Image::decode(bytes, shown);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<Image> diskImageOrNothing(const std::string& url, PixelSize shown)
{
    try {
        return WebImageCache::shared().diskImage(url, shown);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Set once by a fuzz program before any load (WebImageManager::keepOffline).
std::atomic<bool> picturesOffline{false};

} // namespace

void WebImageManager::keepOffline()
{
    picturesOffline.store(true, std::memory_order_relaxed);
}

WebImageManager& WebImageManager::shared()
{
    // Statics go in the reverse order of their making: the cache is made
    // before the picture threads, so that they are stopped while it is still
    // there for a job they are finishing.
    WebImageCache::shared();
    ImageDecodeQueue::shared();
    static WebImageManager manager;
    return manager;
}

void WebImageManager::load(const std::shared_ptr<void>& owner, const std::string& url, PixelSize shown,
                           unsigned options, Completion completion)
{
    const void* key = owner.get();
    cancel(key);
    cancelOrphans();
    if (url.empty() || !owner)
        return;
    if (!(options & kSkipCache)) {
        if (auto image = WebImageCache::shared().memoryImage(url, shown)) {
            if (completion)
                completion(image, true);
            return;
        }
        if (failed_.remembered(url)) {
            if (completion)
                completion(nullptr, false);
            return;
        }
    }
    if (picturesOffline.load(std::memory_order_relaxed))
        options |= kSkipCache | kSkipNetwork;
    if ((options & kSkipCache) && (options & kSkipNetwork)) {
        if (completion)
            completion(nullptr, false);
        return;
    }
    Load& load = loads_[key];
    load = {nextId_++, shown, owner, std::move(completion), nullptr, std::make_shared<std::atomic<bool>>(true)};
    if (options & kSkipCache)
        download(key, load, url);
    else
        readFromDisk(key, load, url, options);
}

void WebImageManager::readFromDisk(const void* owner, const Load& load, const std::string& url, unsigned options)
{
    ImageDecodeQueue::shared().post([this, owner, id = load.id, shown = load.shown, wanted = load.wanted, url, options] {
        if (!*wanted)
            return;
        auto image = diskImageOrNothing(url, shown);
        MainQueue::post([this, owner, id, url, options, image] {
            Load* load = current(owner, id);
            if (!load)
                return;
            if (image || (options & kSkipNetwork))
                deliver(owner, id, image, image != nullptr);
            else
                download(owner, *load, url);
        });
    });
}

void WebImageManager::download(const void* owner, Load& load, const std::string& url)
{
    auto request = FormRequest::create(url);
    request->setTimeOutSeconds(kTimeOut);
    request->setMaxResponseBytes(kMaxBytes);
    const std::uint64_t id = load.id;
    request->onFinished = [this, owner, id, url](FormRequest& r) {
        Load* load = current(owner, id);
        if (!load)
            return;
        load->request.reset();
        int status = r.responseStatusCode();
        if (status < 200 || status >= 300)
            failed_.note(url, FailedImageAddresses::Failure::kForGood);
        if (load->owner.expired() || status < 200 || status >= 300) {
            deliver(owner, id, nullptr, false);
            return;
        }
        const auto& data = r.responseData();
        decodeDownload(owner, *load, url, std::string(data.begin(), data.end()));
    };
    request->onFailed = [this, owner, id, url](FormRequest& r) {
        downloadFailed(url, r);
        deliver(owner, id, nullptr, false);
    };
    load.request = request;
    request->startAsynchronous();
}

void WebImageManager::decodeDownload(const void* owner, const Load& load, const std::string& url, std::string bytes)
{
    ImageDecodeQueue::shared().post([this, owner, id = load.id, shown = load.shown, wanted = load.wanted, url,
                                     bytes = std::move(bytes)] {
        if (!*wanted)
            return;
        auto image = decodedOrNothing(bytes, shown);
        if (image)
            WebImageCache::shared().store(url, image, bytes);
        MainQueue::post([this, owner, id, url, image] {
            if (image)
                failed_.forget(url);
            else
                failed_.note(url, FailedImageAddresses::Failure::kForGood);
            deliver(owner, id, image, false);
        });
    });
}

void WebImageManager::downloadFailed(const std::string& url, const FormRequest& request)
{
    switch (request.error().code) {
    case RequestError::kCancelled:
        return;
    // The network may be better the next time the row shows.
    case RequestError::kConnectionFailure:
    case RequestError::kTimedOut:
        failed_.note(url, FailedImageAddresses::Failure::kMayPass);
        return;
    // A reply too long, a redirect refused: the same again next time.
    default:
        failed_.note(url, FailedImageAddresses::Failure::kForGood);
    }
}

WebImageManager::Load* WebImageManager::current(const void* owner, std::uint64_t id)
{
    auto it = loads_.find(owner);
    return it != loads_.end() && it->second.id == id ? &it->second : nullptr;
}

void WebImageManager::deliver(const void* owner, std::uint64_t id, const std::shared_ptr<Image>& image, bool fromCache)
{
    auto it = loads_.find(owner);
    if (it == loads_.end() || it->second.id != id)
        return;
    Load load = std::move(it->second);
    loads_.erase(it);
    // Only an owner that is still there receives the picture.
    if (load.completion && !load.owner.expired())
        load.completion(image, fromCache);
}

void WebImageManager::drop(std::map<const void*, Load>::iterator it)
{
    *it->second.wanted = false;
    auto request = std::move(it->second.request);
    loads_.erase(it);
    if (request)
        request->clearDelegatesAndCancel();
}

void WebImageManager::cancel(const void* owner)
{
    if (auto it = loads_.find(owner); it != loads_.end())
        drop(it);
}

void WebImageManager::cancelOrphans()
{
    std::vector<std::pair<std::uint64_t, std::shared_ptr<FormRequest>>> orphans;
    std::erase_if(loads_, [&](auto& entry) {
        if (!entry.second.owner.expired())
            return false;
        *entry.second.wanted = false;
        if (entry.second.request)
            orphans.emplace_back(entry.second.id, std::move(entry.second.request));
        return true;
    });
    // Newest first: the newest downloads are the ones still waiting for a
    // connection, and each must be cancelled before an older one frees its
    // connection, or the network thread would start it in that place.
    std::sort(orphans.begin(), orphans.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& orphan : orphans)
        orphan.second->clearDelegatesAndCancel();
}

void WebImageManager::cancelAll()
{
    auto loads = std::move(loads_);
    loads_.clear();
    failed_.clear();
    for (auto& [owner, load] : loads) {
        *load.wanted = false;
        if (load.request)
            load.request->clearDelegatesAndCancel();
    }
    // What the picture threads still do for the loads dropped is over before
    // this returns, so none of it reaches a cache that is being cleared.
    ImageDecodeQueue::shared().waitUntilIdle();
}

} // namespace platform
