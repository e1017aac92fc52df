#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class FormRequest;
class Image;

// Loads remote images for their owners (image views): from the memory cache,
// the disk cache or the network, in that order. Each owner has at most one load:
// a new one, or cancel(), drops the earlier, whose completion then never runs,
// so a reused list cell never shows its former row's picture. The downloads of
// owners that are gone are cancelled before a new one starts, so after a fast
// scroll the pictures on screen never queue behind those of cells that have
// left. Completions run on the main thread, and only while the owner lives.
// Main thread only.
class WebImageManager {
public:
    // Options per load, to be combined.
    static constexpr unsigned kSkipCache = 1u << 0;   // neither cache is read
    static constexpr unsigned kSkipNetwork = 1u << 1; // nothing is downloaded

    // The image, or nothing when it could not be had; `fromCache` tells whether a
    // cache gave it.
    using Completion = std::function<void(const std::shared_ptr<Image>& image, bool fromCache)>;

    static WebImageManager& shared();

    // An empty URL loads nothing and calls nothing. A cached image is delivered
    // before this returns; a download is delivered later.
    void load(const std::shared_ptr<void>& owner, const std::string& url, unsigned options, Completion completion);
    void cancel(const void* owner);
    // Drops every load in flight, as the end of the process would.
    void cancelAll();
    // Loads still waiting for the network.
    std::size_t pendingCount() const { return loads_.size(); }

    // Seconds a download may stall before it fails.
    static constexpr double kTimeOut = 15;
    // The largest picture downloaded; a longer reply is no picture of ours.
    static constexpr std::size_t kMaxBytes = 8u << 20;

private:
    struct Load {
        std::uint64_t id = 0;
        std::weak_ptr<void> owner;
        std::shared_ptr<FormRequest> request;
    };
    void finish(const void* owner, std::uint64_t id);
    void cancelOrphans();

    std::map<const void*, Load> loads_;
    std::uint64_t nextId_ = 1;
};

} // namespace platform
