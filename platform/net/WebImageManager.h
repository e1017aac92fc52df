#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/RgbaBitmap.h"
#include "platform/net/FailedImageAddresses.h"

namespace platform {

class FormRequest;
class Image;

// Loads remote images for their owners (image views): from the memory cache,
// the disk cache or the network, in that order. Each owner has at most one load:
// a new one, or cancel(), drops the earlier, whose completion then never runs,
// so a reused list cell never shows its former row's picture. The downloads of
// owners that are gone are cancelled before a new one starts, so after a fast
// scroll the pictures on screen never queue behind those of cells that have
// left.
//
// Reading a picture from disk and decoding it (from disk or from the network)
// happen on the picture threads, never on the main thread, which only hands
// the finished image to its owner's completion; the completion runs on the main
// thread and only while the owner lives and the load is its current one.
//
// An address whose picture failed is not asked for again in this run
// (FailedImageAddresses): a load of it delivers nothing at once, as the
// owner's placeholder stays; one that skips the cache asks anyway.
// Main thread only.
class WebImageManager {
public:
    // Options per load, to be combined.
    static constexpr unsigned kSkipCache = 1u << 0;   // neither cache is read, nor the failed addresses
    static constexpr unsigned kSkipNetwork = 1u << 1; // nothing is downloaded

    // The image, or nothing when it could not be had; `fromCache` tells whether a
    // cache gave it.
    using Completion = std::function<void(const std::shared_ptr<Image>& image, bool fromCache)>;

    static WebImageManager& shared();

    // For the fuzz programs, whose picture addresses are made up: from now on
    // no load reads a cache or the network, whatever its options, so none
    // leaves a picture thread at work.
    static void keepOffline();

    // An empty URL loads nothing and calls nothing. An image in the memory cache,
    // or nothing for an address that failed, is delivered before this returns;
    // one from the disk or the network later.
    // The picture is decoded for a view of `shown` pixels (Image::decode), and
    // cached at that size: the owner says what it shows the picture in, or,
    // where it does not know yet, the screen's size in pixels.
    void load(const std::shared_ptr<void>& owner, const std::string& url, PixelSize shown, unsigned options,
              Completion completion);
    void cancel(const void* owner);
    // Drops every load under way and forgets the addresses that failed, as
    // the end of the process would, and waits for the picture threads to put
    // down what they were doing for the loads.
    void cancelAll();
    // Loads not yet delivered: read from disk, downloading or decoding.
    std::size_t pendingCount() const { return loads_.size(); }

    // Seconds a download may stall before it fails.
    static constexpr double kTimeOut = 15;
    // The largest picture downloaded; a longer reply is no picture of ours.
    static constexpr std::size_t kMaxBytes = 8u << 20;

private:
    struct Load {
        std::uint64_t id = 0;
        PixelSize shown;
        std::weak_ptr<void> owner;
        Completion completion;
        std::shared_ptr<FormRequest> request; // while it downloads
        // Read by the picture threads: a load dropped meanwhile is not decoded.
        std::shared_ptr<std::atomic<bool>> wanted;
    };
    void readFromDisk(const void* owner, const Load& load, const std::string& url, unsigned options);
    void download(const void* owner, Load& load, const std::string& url);
    void decodeDownload(const void* owner, const Load& load, const std::string& url, std::string bytes);
    void downloadFailed(const std::string& url, const FormRequest& request);
    // The load of `owner` when it is still the one numbered `id`, else nothing.
    Load* current(const void* owner, std::uint64_t id);
    void deliver(const void* owner, std::uint64_t id, const std::shared_ptr<Image>& image, bool fromCache);
    void drop(std::map<const void*, Load>::iterator load);
    void cancelOrphans();

    std::map<const void*, Load> loads_;
    FailedImageAddresses failed_;
    std::uint64_t nextId_ = 1;
};

} // namespace platform
