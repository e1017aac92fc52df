#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// Memory for pixels, which a decoder or a drawing writes whole: it is not
// filled when it is taken (a vector of it resized without a value leaves its
// new bytes unset), and a picture of megabytes is taken in huge pages where the
// system gives them and faulted in by one call where it does not, so that its
// first writes do not cost a fault for every four kilobytes.
namespace pixelmemory {
void* take(std::size_t bytes);
void give(void* memory, std::size_t bytes) noexcept;
} // namespace pixelmemory

template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(pixelmemory::take(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { pixelmemory::give(memory, n * sizeof(T)); }
    // Made without a value: left unset.
    template <class U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

// A size in pixels: what a view shows a picture in, or a picture's own size.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// Pixels as four bytes each (red, green, blue, alpha; straight alpha), rows top
// to bottom without padding.
struct RgbaBitmap {
    int width = 0;
    int height = 0;
    // Every byte is written by whoever makes the bitmap (a decoder writes
    // every row or refuses the picture).
    PixelBytes pixels;

    // Images come from the network, so decoders refuse anything larger than this
    // before they allocate: a few bytes of header must not claim gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 25'000'000;
    static bool acceptableSize(long long width, long long height)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
            && width * height <= kMaxPixels;
    }

    // The most a decoder's own work (chunks, rows, inflate and coefficient
    // buffers) may take besides the pixels it returns; a picture that needs
    // more is refused, whatever its bytes declare.
    static constexpr std::size_t kMaxDecoderBytes = std::size_t{48} << 20;

    // The size a picture of `picture` is decoded to for a view of `shown`
    // pixels: the smallest of the picture's proportions that covers the view
    // (a view that crops the picture still finds a pixel for each of its
    // own), never larger than the picture itself. A side of the view under
    // kLeastShownSide counts as that many, so that no pixel decoded stands for
    // more source pixels than a decoder's sums hold; an empty `shown` (no side
    // above 0) keeps the picture whole.
    static constexpr int kLeastShownSide = 8;
    static PixelSize sizeCovering(PixelSize picture, PixelSize shown);
};

} // namespace platform
