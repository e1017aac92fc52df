#include "platform/net/WebImageManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DecodeBudget.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/net/ImageDecodeQueue.h"
#include "platform/net/WebImageCache.h"

namespace platform {

namespace {

using Failure = FailedImageAddresses::Failure;

// What a reply with this status says of the next try: a picture that is not
// there, or gone, is not there the next time either; a server error, a
// request timed out or too many, and any other status, may pass.
Failure failureOfStatus(int status)
{
    return status == 404 || status == 410 ? Failure::kForTheRun : Failure::kPassing;
}

// A reply over the size limit, or a request that cannot be made: the same
// again next time. A time-out, a dropped or refused connection, and any other
// fault of the way, may pass.
Failure failureOfError(int code)
{
    return code == RequestError::kTooLarge || code == RequestError::kUnableToBuild ? Failure::kForTheRun
                                                                                   : Failure::kPassing;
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
        if (failed_.remembered(url, Clock::now())) {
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
    const bool skipsCache = options & kSkipCache;
    // A load that skips the cache wants a download of its own: it waits for no
    // read of the disk, nor shares one with loads that take the cache.
    const std::string fetchKey = skipsCache ? "\x01" + url : url;
    const std::uint64_t id = nextId_++;
    loads_[key] = {id, fetchKey, shown, options, owner, std::move(completion)};
    auto [it, added] = fetches_.try_emplace(fetchKey);
    if (added) {
        it->second.generation = nextId_++;
        it->second.url = url;
        it->second.skipsCache = skipsCache;
    }
    it->second.waiting.push_back({key, id});
    pump(fetchKey);
}

void WebImageManager::pump(const std::string& key)
{
    for (;;) {
        auto it = fetches_.find(key);
        if (it == fetches_.end())
            return;
        Fetch& fetch = it->second;
        std::erase_if(fetch.waiting, [this](const Waiting& w) {
            auto load = loads_.find(w.owner);
            if (load == loads_.end() || load->second.id != w.id)
                return true;
            // An owner that has gone waits for nothing.
            if (load->second.owner.expired()) {
                loads_.erase(load);
                return true;
            }
            return false;
        });
        const auto wantsDecodedSize = [&] {
            return std::any_of(fetch.waiting.begin(), fetch.waiting.end(), [&](const Waiting& w) {
                return current(w.owner, w.id)->shown == fetch.decodingSize;
            });
        };
        if (fetch.decoding) {
            // The decode goes on while a view wants its size; the next size
            // waits for it, so one decode of the address is in flight at most.
            const bool wanted = wantsDecodedSize();
            if (fetch.decodeWanted->exchange(wanted) && !wanted)
                DecodeBudget::shared().wakeWaiting();
            return;
        }
        if (fetch.waiting.empty()) {
            // No view wants the address any more.
            auto request = std::move(fetch.request);
            fetches_.erase(it);
            if (request)
                request->clearDelegatesAndCancel();
            return;
        }
        if (fetch.request)
            return;
        std::vector<std::pair<Waiting, std::shared_ptr<Image>>> ready;
        if (!fetch.skipsCache) {
            // A size that an earlier decode made, or a view larger than the picture.
            for (const Waiting& w : fetch.waiting)
                if (auto image = WebImageCache::shared().memoryImage(fetch.url, current(w.owner, w.id)->shown))
                    ready.emplace_back(w, std::move(image));
        }
        std::vector<Waiting> offline;
        if (ready.empty() && fetch.bytes == nullptr && (fetch.diskRead || fetch.skipsCache)) {
            // Nothing on disk: the loads that may not download get nothing.
            for (const Waiting& w : fetch.waiting)
                if (current(w.owner, w.id)->options & kSkipNetwork)
                    offline.push_back(w);
        }
        if (!ready.empty() || !offline.empty()) {
            std::erase_if(fetch.waiting, [&](const Waiting& w) {
                const auto same = [&w](const Waiting& other) { return other.owner == w.owner && other.id == w.id; };
                return std::any_of(ready.begin(), ready.end(), [&](const auto& r) { return same(r.first); }) ||
                       std::any_of(offline.begin(), offline.end(), same);
            });
            // A completion may start or cancel loads: the fetch is looked up again after.
            for (const auto& [w, image] : ready)
                deliver(w.owner, w.id, image, true);
            for (const Waiting& w : offline)
                deliver(w.owner, w.id, nullptr, false);
            continue;
        }
        const PixelSize size = current(fetch.waiting.front().owner, fetch.waiting.front().id)->shown;
        if (fetch.bytes)
            decode(key, fetch, size, Source::kBytes);
        else if (!fetch.diskRead && !fetch.skipsCache)
            decode(key, fetch, size, Source::kDisk);
        else
            download(key, fetch);
        return;
    }
}

void WebImageManager::decode(const std::string& key, Fetch& fetch, PixelSize size, Source source)
{
    fetch.decoding = true;
    fetch.decodingSize = size;
    fetch.decodeWanted = std::make_shared<std::atomic<bool>>(true);
    // The bytes go to the disk with the first picture decoded of them; the
    // other sizes of them are kept in memory only.
    const bool storesBytes = source == Source::kBytes && !fetch.bytesStored;
    ImageDecodeQueue::shared().post([this, key, generation = fetch.generation, url = fetch.url, size, source,
                                     storesBytes, bytes = fetch.bytes, wanted = fetch.decodeWanted] {
        std::shared_ptr<Image> image;
        bool cancelled = !*wanted;
        if (!cancelled) {
            // A picture that no view wants any more stops waiting for its share.
            DecodeBudget::Wanted scope(*wanted);
            try {
                image = source == Source::kDisk ? WebImageCache::shared().diskImage(url, size)
                                                : Image::decode(*bytes, size);
            } catch (const DecodeBudget::NotWanted&) {
                cancelled = true;
            } catch (const std::exception&) {
                // A damaged or too large picture is no picture; neither is one
                // whose decoding ran out of memory, which must not take the
                // picture thread down with it.
                image = nullptr;
            }
        }
        if (image && storesBytes)
            WebImageCache::shared().store(url, image, *bytes);
        else if (image && source == Source::kBytes)
            WebImageCache::shared().storeInMemory(url, image);
        MainQueue::post([this, key, generation, image, cancelled, source] {
            decoded(key, generation, image, cancelled, source);
        });
    });
}

void WebImageManager::decoded(const std::string& key, std::uint64_t generation, const std::shared_ptr<Image>& image,
                              bool cancelled, Source source)
{
    auto it = fetches_.find(key);
    if (it == fetches_.end() || it->second.generation != generation)
        return;
    Fetch& fetch = it->second;
    fetch.decoding = false;
    if (!cancelled && !image) {
        if (source == Source::kDisk) {
            // Nothing on disk, or a file that no longer decodes: it is downloaded.
            fetch.diskRead = true;
        } else {
            failed_.note(fetch.url, Failure::kForTheRun, Clock::now());
            failAll(key);
            return;
        }
    }
    std::vector<Waiting> served;
    if (image) {
        if (source == Source::kBytes) {
            fetch.bytesStored = true;
            failed_.forget(fetch.url);
        }
        std::erase_if(fetch.waiting, [&](const Waiting& w) {
            const Load* load = current(w.owner, w.id);
            if (!load || load->shown != fetch.decodingSize)
                return false;
            served.push_back(w);
            return true;
        });
    }
    for (const Waiting& w : served)
        deliver(w.owner, w.id, image, source == Source::kDisk);
    pump(key);
}

void WebImageManager::download(const std::string& key, Fetch& fetch)
{
    auto request = FormRequest::create(fetch.url);
    request->setTimeOutSeconds(kTimeOut);
    request->setMaxResponseBytes(kMaxBytes);
    const std::uint64_t generation = fetch.generation;
    request->onFinished = [this, key, generation](FormRequest& r) { downloaded(key, generation, r, false); };
    request->onFailed = [this, key, generation](FormRequest& r) { downloaded(key, generation, r, true); };
    fetch.request = request;
    fetch.downloadStarted = nextId_++;
    request->startAsynchronous();
}

void WebImageManager::downloaded(const std::string& key, std::uint64_t generation, const FormRequest& request,
                                 bool failed)
{
    auto it = fetches_.find(key);
    if (it == fetches_.end() || it->second.generation != generation)
        return;
    Fetch& fetch = it->second;
    fetch.request.reset();
    if (failed && request.error().code == RequestError::kCancelled) {
        failAll(key);
        return;
    }
    const int status = request.responseStatusCode();
    if (failed || status < 200 || status >= 300) {
        // Once for the address, however many views waited for it.
        failed_.note(fetch.url, failed ? failureOfError(request.error().code) : failureOfStatus(status),
                     Clock::now());
        failAll(key);
        return;
    }
    const auto data = request.responseData();
    fetch.bytes = std::make_shared<const std::string>(data.begin(), data.end());
    fetch.bytesStored = false;
    pump(key);
}

void WebImageManager::failAll(const std::string& key)
{
    auto it = fetches_.find(key);
    if (it == fetches_.end())
        return;
    const std::vector<Waiting> waiting = std::move(it->second.waiting);
    fetches_.erase(it);
    for (const Waiting& w : waiting)
        deliver(w.owner, w.id, nullptr, false);
}

WebImageManager::Load* WebImageManager::current(const void* owner, std::uint64_t id)
{
    auto it = loads_.find(owner);
    return it != loads_.end() && it->second.id == id && !it->second.owner.expired() ? &it->second : nullptr;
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

void WebImageManager::cancel(const void* owner)
{
    auto it = loads_.find(owner);
    if (it == loads_.end())
        return;
    const std::string fetch = std::move(it->second.fetch);
    loads_.erase(it);
    pump(fetch);
}

void WebImageManager::cancelOrphans()
{
    std::vector<std::pair<std::uint64_t, std::string>> orphaned;
    std::erase_if(loads_, [&](auto& entry) {
        if (!entry.second.owner.expired())
            return false;
        auto fetch = fetches_.find(entry.second.fetch);
        orphaned.emplace_back(fetch == fetches_.end() ? 0 : fetch->second.downloadStarted,
                              std::move(entry.second.fetch));
        return true;
    });
    // The downloads started last first: they are the ones still waiting for a
    // connection, and each must be cancelled before an older one frees its
    // connection, or the network thread would start it in that place. The
    // order is the downloads', not the loads': a newer load may share an
    // older download, and the disk reads before them end in any order.
    std::sort(orphaned.begin(), orphaned.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [started, fetch] : orphaned)
        pump(fetch);
}

void WebImageManager::cancelAll()
{
    auto fetches = std::move(fetches_);
    fetches_.clear();
    loads_.clear();
    failed_.clear();
    for (auto& [key, fetch] : fetches) {
        if (fetch.decodeWanted)
            *fetch.decodeWanted = false;
        if (fetch.request)
            fetch.request->clearDelegatesAndCancel();
    }
    DecodeBudget::shared().wakeWaiting();
    // What the picture threads still do for the loads dropped is over before
    // this returns, so none of it reaches a cache that is being cleared.
    ImageDecodeQueue::shared().waitUntilIdle();
}

} // namespace platform
