#pragma once

// The heap one fuzz input costs, from the sanitizer allocator's own figures:
// every allocation and release of the process passes these hooks, so the peak
// of the bytes in use is exact, whatever the process held before the input.
#include <atomic>
#include <cstddef>

#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// gcc's sanitizer runtime has these calls but ships no header for them (the
// sanitized build's replay programs).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif

#include "platform/graphics/RgbaBitmap.h"

namespace fuzzheap {

inline std::atomic<long long> bytesInUse{0};
inline std::atomic<long long> peakInUse{0};

inline void onAllocate(const volatile void*, std::size_t size)
{
    const long long now = bytesInUse.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long seen = peakInUse.load();
    while (now > seen && !peakInUse.compare_exchange_weak(seen, now)) {
    }
}

inline void onFree(const volatile void* pointer)
{
    bytesInUse.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(pointer))));
}

// The rise of the heap's peak from construction to `rise()`.
class PeakRise {
public:
    PeakRise()
    {
        static const int installed = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree);
        (void)installed;
        start_ = bytesInUse.load();
        peakInUse.store(start_);
    }
    long long rise() const { return peakInUse.load() - start_; }

private:
    long long start_ = 0;
};

// What decoding one picture may cost above the pixels its header declares:
// the decoders' own budget.
constexpr long long kMostAbovePixels = static_cast<long long>(platform::RgbaBitmap::kMaxDecoderBytes);

} // namespace fuzzheap
