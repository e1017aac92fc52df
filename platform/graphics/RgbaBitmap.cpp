#include "platform/graphics/RgbaBitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace platform::pixelmemory {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers watch the heap: pixels stay on it, so that a write past a
// picture's end is still caught.
constexpr bool kMapsLargePictures = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kMapsLargePictures = false;
#else
constexpr bool kMapsLargePictures = true;
#endif
#else
constexpr bool kMapsLargePictures = true;
#endif

// Pictures from this size up have mappings of their own, in whole huge pages.
constexpr std::size_t kMappedFrom = std::size_t{4} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Linux 5.14's advice to fault a range in at once; older headers lack its name.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif

std::size_t mappedLength(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

bool mapped(std::size_t bytes)
{
    return kMapsLargePictures && bytes >= kMappedFrom;
}

} // namespace

void* take(std::size_t bytes)
{
    if (!mapped(bytes))
        return ::operator new(bytes);
    // A huge page is used only where it lies whole in the mapping and on its own
    // boundary, so the mapping starts on one: a page more is mapped and the
    // parts before and after the aligned length are given back at once.
    const std::size_t length = mappedLength(bytes);
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (const std::uintptr_t after = start + length + kHugePage - (aligned + length))
        ::munmap(reinterpret_cast<void*>(aligned + length), after);
    auto* memory = reinterpret_cast<void*>(aligned);
    ::madvise(memory, length, MADV_HUGEPAGE);
    // Every byte of a picture is written, so its pages (not the mapping's
    // rounding after it) are faulted in by one call rather than one trap
    // each: where the kernel has no huge page to give, that halves the cost of
    // the first touch. A kernel that does not know the advice refuses it, and
    // the pages come as they are touched.
    ::madvise(memory, bytes, kPopulateWrite);
    return memory;
}

void give(void* memory, std::size_t bytes) noexcept
{
    if (!memory)
        return;
    if (!mapped(bytes)) {
        ::operator delete(memory);
        return;
    }
    ::munmap(memory, mappedLength(bytes));
}

} // namespace platform::pixelmemory

namespace platform {

PixelSize RgbaBitmap::sizeCovering(PixelSize picture, PixelSize shown)
{
    if (picture.width <= 0 || picture.height <= 0 || (shown.width <= 0 && shown.height <= 0))
        return picture;
    const double across = static_cast<double>(std::max(shown.width, kLeastShownSide)) / picture.width;
    const double down = static_cast<double>(std::max(shown.height, kLeastShownSide)) / picture.height;
    const double scale = std::max(across, down);
    if (scale >= 1)
        return picture;
    const auto side = [scale](int whole) {
        return std::clamp(static_cast<int>(std::lround(whole * scale)), 1, whole);
    };
    return {side(picture.width), side(picture.height)};
}

} // namespace platform
