#include "platform/net/WebImageManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/net/WebImageCache.h"

namespace platform {

WebImageManager& WebImageManager::shared()
{
    static WebImageManager manager;
    return manager;
}

void WebImageManager::load(const std::shared_ptr<void>& owner, const std::string& url, unsigned options,
                           Completion completion)
{
    const void* key = owner.get();
    cancel(key);
    cancelOrphans();
    if (url.empty() || !owner)
        return;
    auto& cache = WebImageCache::shared();
    if (!(options & kSkipCache)) {
        auto image = cache.memoryImage(url);
        if (!image)
            image = cache.diskImage(url);
        if (image) {
            if (completion)
                completion(image, true);
            return;
        }
    }
#ifdef QUELMORA_FUZZ_BUILD
    // A fuzz target's picture addresses are made up: nothing is sent anywhere.
    options |= kSkipNetwork;
#endif
    if (options & kSkipNetwork) {
        if (completion)
            completion(nullptr, false);
        return;
    }

    auto request = FormRequest::create(url);
    request->setTimeOutSeconds(kTimeOut);
    request->setMaxResponseBytes(kMaxBytes);
    std::uint64_t id = nextId_++;
    // The completion runs only while the owner lives; the load ends either way.
    std::weak_ptr<void> weakOwner = owner;
    request->onFinished = [this, key, id, url, completion, weakOwner](FormRequest& r) {
        finish(key, id);
        if (weakOwner.expired())
            return;
        std::shared_ptr<Image> image;
        int status = r.responseStatusCode();
        if (status >= 200 && status < 300) {
            const auto& data = r.responseData();
            std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
            image = Image::decode(bytes);
            if (image)
                WebImageCache::shared().store(url, image, bytes);
        }
        if (completion)
            completion(image, false);
    };
    request->onFailed = [this, key, id, completion, weakOwner](FormRequest&) {
        finish(key, id);
        if (completion && !weakOwner.expired())
            completion(nullptr, false);
    };
    loads_[key] = {id, owner, request};
    request->startAsynchronous();
}

void WebImageManager::cancel(const void* owner)
{
    auto it = loads_.find(owner);
    if (it == loads_.end())
        return;
    auto request = std::move(it->second.request);
    loads_.erase(it);
    request->clearDelegatesAndCancel();
}

void WebImageManager::cancelOrphans()
{
    std::vector<std::pair<std::uint64_t, std::shared_ptr<FormRequest>>> orphans;
    std::erase_if(loads_, [&](auto& entry) {
        if (!entry.second.owner.expired())
            return false;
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
    for (auto& [owner, load] : loads)
        load.request->clearDelegatesAndCancel();
}

void WebImageManager::finish(const void* owner, std::uint64_t id)
{
    auto it = loads_.find(owner);
    if (it != loads_.end() && it->second.id == id)
        loads_.erase(it);
}

} // namespace platform
