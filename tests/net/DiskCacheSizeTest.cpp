#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/net/WebImageCache.h"
#include "platform/testing/OutOfDescriptors.h"
#include "platform/testing/TempHome.h"

using platform::WebImageCache;

namespace {

constexpr std::uintmax_t kBlock = WebImageCache::kDiskBlockBytes;

// The lengths of the files in the disk cache's folder, and the disk they take
// in whole blocks.
struct CacheFolder {
    std::multiset<std::uintmax_t> lengths;
    std::uintmax_t blockBytes = 0;
};

CacheFolder readCacheFolder()
{
    CacheFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(WebImageCache::shared().diskPath())) {
        const auto length = entry.file_size();
        folder.lengths.insert(length);
        folder.blockBytes += (length + kBlock - 1) / kBlock * kBlock;
    }
    return folder;
}

// Puts the cache's size back however the test ends.
struct MaxDiskBytesKept {
    ~MaxDiskBytesKept() { WebImageCache::shared().setMaxDiskBytes(before); }
    std::uintmax_t before = WebImageCache::shared().maxDiskBytes();
};

} // namespace

// Files of several blocks and of part blocks: each takes its last block whole,
// so the cache keeps the disk they take within its size, as it writes and when
// it lists the folder anew.
TEST(DiskCacheSizeTest, FilesOfSeveralAndPartBlocksKeepTheDiskTheyTakeWithinTheSize)
{
    platform::testing::TempHome home;
    MaxDiskBytesKept kept;
    auto& cache = WebImageCache::shared();
    cache.setMaxDiskBytes(8 * kBlock);
    const auto picture = platform::Image::filled(2, 2, platform::Color::red());
    struct Write {
        std::uintmax_t length;
        // The lengths of the files kept after the write: the newest ones
        // whose blocks fit in eight.
        std::multiset<std::uintmax_t> kept;
    };
    const std::uintmax_t a = kBlock + kBlock / 2; // 2 blocks
    const std::uintmax_t b = 3 * kBlock;          // exactly 3
    const std::uintmax_t c = 2 * kBlock + 1;      // 3
    const std::uintmax_t d = a + 100;             // 2
    const std::uintmax_t e = kBlock / 2;          // 1
    const std::uintmax_t f = 2 * kBlock + kBlock / 2; // 3
    const std::vector<Write> writes = {
        {a, {a}}, {b, {a, b}}, {c, {a, b, c}}, {d, {b, c, d}}, {e, {c, d, e}}, {f, {d, e, f}},
    };
    for (std::size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE("write " + std::to_string(i) + " of " + std::to_string(writes[i].length) + " bytes");
        cache.store("http://pictures.example/" + std::to_string(i) + ".png", picture,
                    std::string(writes[i].length, 'x'));
        const auto folder = readCacheFolder();
        EXPECT_LE(folder.blockBytes, cache.maxDiskBytes());
        EXPECT_EQ(folder.lengths, writes[i].kept);
    }

    // The next run lists the folder by the files' times: d the oldest, then e, then f.
    namespace fs = std::filesystem;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(cache.diskPath())) {
        const auto length = entry.file_size();
        fs::last_write_time(entry.path(), now - std::chrono::hours(length == d ? 3 : length == e ? 2 : 1));
    }
    cache.setMaxDiskBytes(5 * kBlock);
    cache.cleanDisk();
    const auto folder = readCacheFolder();
    EXPECT_LE(folder.blockBytes, cache.maxDiskBytes());
    EXPECT_EQ(folder.lengths, (std::multiset<std::uintmax_t>{e, f}));
}

// The folder is listed at the first write of a run. A listing that failed (the
// process out of descriptors for a moment) is made again at the next write, so
// the files of earlier runs still count towards the size.
TEST(DiskCacheSizeTest, AFolderThatCouldNotBeListedIsListedAtTheNextWrite)
{
    platform::testing::TempHome home;
    MaxDiskBytesKept kept;
    auto& cache = WebImageCache::shared();
    cache.setMaxDiskBytes(4 * kBlock);
    namespace fs = std::filesystem;
    fs::create_directories(cache.diskPath());
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210",
                             "00112233445566778899aabbccddeeff"}) {
        std::ofstream(cache.diskPath() / name, std::ios::binary) << std::string(kBlock, 'x');
        fs::last_write_time(cache.diskPath() / name, earlier);
    }
    const auto picture = platform::Image::filled(2, 2, platform::Color::red());
    {
        platform::testing::OutOfDescriptors none;
        ASSERT_TRUE(none.holds());
        cache.store("http://pictures.example/unwritten.png", picture, std::string(kBlock, 'y'));
    }
    cache.store("http://pictures.example/written.png", picture, std::string(2 * kBlock, 'z'));
    const auto folder = readCacheFolder();
    EXPECT_LE(folder.blockBytes, cache.maxDiskBytes());
    EXPECT_EQ(folder.lengths, (std::multiset<std::uintmax_t>{kBlock, kBlock, 2 * kBlock}));
}
