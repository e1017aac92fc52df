#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/RgbaBitmap.h"
#include "platform/net/FailedImageAddresses.h"

namespace platform {

class FormRequest;
class Image;

// Loads remote images for their owners (image views): from the memory cache,
// the disk cache or the network, in that order. Each owner has at most one load:
// a new one, or cancel(), drops the earlier, whose completion then never runs,
// so a reused list cell never shows its former row's picture.
//
// One address is fetched once however many views wait for it: the loads of
// one address share one read of the disk, one download and one decode in
// flight, and each view gets the picture decoded at its own size (the sizes
// one after another, from the bytes downloaded or from the disk). A load
// cancelled, or whose owner went, leaves the others of its address waiting;
// only when no view wants an address any more is its download cancelled, and
// its decode too when it still waits for its share of the decoders' budget
// (DecodeBudget::Wanted). The downloads of owners that are gone are cancelled
// before a new one starts, so after a fast scroll the pictures on screen never
// queue behind those of cells that have left.
//
// Reading a picture from disk and decoding it (from disk or from the network)
// happen on the picture threads, never on the main thread, which only hands
// the finished image to its owners' completions; a completion runs on the main
// thread and only while its owner lives and the load is its current one.
//
// A failure is remembered for what it says (FailedImageAddresses): an address
// that will fail again (404, 410, no picture, over a limit) is not asked for
// again in the run; one whose failure may pass (5xx, 408, 429, a time-out, a
// dropped connection) is asked for again at its next show after a wait that
// grows with each failure (2 s, doubling, at most 60 s, on the app's clock).
// A failure counts once, however many views waited for it. A load of an
// address not to be asked for delivers nothing at once, as the owner's
// placeholder stays; one that skips the cache asks anyway.
// Main thread only.
class WebImageManager {
public:
    // Options per load, to be combined.
    static constexpr unsigned kSkipCache = 1u << 0;   // neither cache is read, nor the failed addresses
    static constexpr unsigned kSkipNetwork = 1u << 1; // nothing is downloaded for this load

    // The image, or nothing when it could not be had; `fromCache` tells whether a
    // cache gave it.
    using Completion = std::function<void(const std::shared_ptr<Image>& image, bool fromCache)>;

    static WebImageManager& shared();

    // For the fuzz programs, whose picture addresses are made up: from now on
    // no load reads a cache or the network, whatever its options, so none
    // leaves a picture thread at work.
    static void keepOffline();

    // An empty URL loads nothing and calls nothing. An image in the memory cache,
    // or nothing for an address not to be asked for now, is delivered before this
    // returns; one from the disk or the network later.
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
    // Forgets the addresses that failed, so that the next show of each asks
    // for it again (the settings' "清除缓存").
    void forgetFailures() { failed_.clear(); }
    // Loads not yet delivered: read from disk, downloading or decoding.
    std::size_t pendingCount() const { return loads_.size(); }

    // Seconds a download may stall before it fails.
    static constexpr double kTimeOut = 15;
    // The largest picture downloaded; a longer reply is no picture of ours.
    static constexpr std::size_t kMaxBytes = 8u << 20;

private:
    struct Load {
        std::uint64_t id = 0;
        std::string fetch; // the key of its address's fetch
        PixelSize shown;
        unsigned options = 0;
        std::weak_ptr<void> owner;
        Completion completion;
    };
    struct Waiting {
        const void* owner = nullptr;
        std::uint64_t id = 0;
    };
    // One address on its way, for the loads that wait for it.
    struct Fetch {
        std::uint64_t generation = 0;
        std::string url;
        bool skipsCache = false;
        std::vector<Waiting> waiting;
        std::shared_ptr<FormRequest> request; // while it downloads
        // When its download started, against the others': the network thread
        // starts the downloads that wait for a connection in this order.
        std::uint64_t downloadStarted = 0;
        // The bytes downloaded, while views wait for a size not decoded yet.
        std::shared_ptr<const std::string> bytes;
        bool bytesStored = false;
        bool diskRead = false; // the disk was read and had no picture
        bool decoding = false;
        PixelSize decodingSize;
        // Read by the picture threads: a decode no view wants stops waiting.
        std::shared_ptr<std::atomic<bool>> decodeWanted;
    };
    enum class Source { kDisk, kBytes };

    // Moves the address's fetch on: drops the loads no longer waiting, serves
    // those the memory cache now has, and starts the disk read, the download
    // or the decode that the first waiting one needs; cancels what no view wants.
    void pump(const std::string& key);
    void decode(const std::string& key, Fetch& fetch, PixelSize size, Source source);
    void decoded(const std::string& key, std::uint64_t generation, const std::shared_ptr<Image>& image,
                 bool cancelled, Source source);
    void download(const std::string& key, Fetch& fetch);
    void downloaded(const std::string& key, std::uint64_t generation, const FormRequest& request, bool failed);
    // Ends the fetch, every load waiting for it getting nothing.
    void failAll(const std::string& key);
    // The load of `owner` when it is still the one numbered `id`, else nothing.
    Load* current(const void* owner, std::uint64_t id);
    void deliver(const void* owner, std::uint64_t id, const std::shared_ptr<Image>& image, bool fromCache);
    void cancelOrphans();

    std::map<const void*, Load> loads_;
    std::map<std::string, Fetch> fetches_;
    FailedImageAddresses failed_;
    std::uint64_t nextId_ = 1;
};

} // namespace platform
