// What a decode leaves behind when an allocation of its own fails part-way,
// as the pixels of a large picture may on a phone short of memory. The
// failure is made here: this test program's operator new fails the first
// allocation from a given size on the thread that asks for it.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUELMORA_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUELMORA_SANITIZER_HEAP 1
#endif
#endif
#ifdef QUELMORA_SANITIZER_HEAP
// The sanitizers' own count of the heap (sanitizer/allocator_interface.h,
// which not every compiler installs).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/graphics/DecodeBudget.h"
#include "platform/graphics/JpegCodec.h"
#include "tests/pictures/TestPictures.h"

namespace {

// From this many bytes up, the next allocation of this thread throws; 0: none does.
thread_local std::size_t failingFromBytes = 0;

void* allocateOrFail(std::size_t bytes)
{
    if (failingFromBytes != 0 && bytes >= failingFromBytes) {
        failingFromBytes = 0;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(bytes != 0 ? bytes : 1))
        return memory;
    throw std::bad_alloc();
}

// The bytes the heap holds for the program now.
std::size_t heapBytesInUse()
{
#ifdef QUELMORA_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace

void* operator new(std::size_t bytes)
{
    return allocateOrFail(bytes);
}

void* operator new[](std::size_t bytes)
{
    return allocateOrFail(bytes);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return allocateOrFail(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return operator new(bytes, std::nothrow);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

using namespace platform;
using namespace platform::testing;

TEST(DecoderCleanupTest, AJpegWhosePixelsCannotBeHadLeavesNothingOfLibjpegBehind)
{
    // Progressive: libjpeg holds the coefficients of the whole picture, 1.4 MB,
    // from the start of decoding, before the 1.9 MB of pixels are asked for.
    const RgbaBitmap picture = gradient(800, 600);
    const std::string file = jpegOf(picture, JpegCoding::Progressive);
    ASSERT_TRUE(JpegCodec::decode(file)); // whatever a first decode sets up once
    const std::size_t before = heapBytesInUse();

    failingFromBytes = std::size_t{800} * 600 * 4;
    EXPECT_THROW(JpegCodec::decode(file), std::bad_alloc);
    ASSERT_EQ(failingFromBytes, 0u) << "the pixels were never asked for";

    EXPECT_LT(heapBytesInUse(), before + 500'000) << "libjpeg's pools outlive the decode";
    EXPECT_EQ(DecodeBudget::shared().taken(), 0u);
    EXPECT_TRUE(JpegCodec::decode(file));
}
