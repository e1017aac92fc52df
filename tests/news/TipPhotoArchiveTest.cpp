/*
 * Checks TipPhotoArchive::write, which packs the given files into a zip that zipEntries reads
 * back. Each file becomes one deflated entry named by its file name, with the UTF-8 name flag set
 * and the file's own modification date. Files recognised as pictures by their leading bytes are
 * deflated at level 0, while other files are compressed. A failed write leaves any earlier archive
 * unchanged and no ".part" file behind. put writes raw bytes into a temporary home that each test
 * gets fresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "news/TipPhotoArchive.h"
#include "platform/testing/TempHome.h"
#include "tests/news/ZipEntries.h"

namespace fs = std::filesystem;

namespace {

class TipPhotoArchiveTest : public ::testing::Test {
protected:
    fs::path put(const std::string& name, const std::string& bytes)
    {
        fs::path path = home_.path() / name;
        // Binary mode writes the bytes unchanged, including the leading non-text bytes of the
        // picture cases.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    platform::testing::TempHome home_;
};

} // namespace

TEST_F(TipPhotoArchiveTest, EachFileBecomesADeflatedEntryNamedByItsFileName)
{
    const std::string big(300 * 1024 + 7, 'x'); // more than one read chunk
    fs::path first = put("照片1-0.png", big);
    fs::path second = put("baoliaoImageName1-1.png", "\x89PNG small");
    // Moving the first file's date back 30 days makes its entry date differ from the day of
    // packing.
    fs::last_write_time(first, fs::file_time_type::clock::now() - std::chrono::hours(30 * 24));
    const fs::path archive = home_.path() / "baoliao.zip";

    ASSERT_TRUE(TipPhotoArchive::write(archive, {first, second}));
    bool readable = false;
    auto entries = zipEntries(archive, &readable);
    ASSERT_TRUE(readable);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "照片1-0.png");
    EXPECT_EQ(entries[0].bytes, big);
    EXPECT_EQ(entries[1].name, "baoliaoImageName1-1.png");
    EXPECT_EQ(entries[1].bytes, "\x89PNG small");
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.compressionMethod, 8u) << "deflated";
        EXPECT_TRUE(entry.flag & 0x800) << "UTF-8 name";
    }
    // The entry carries the file's own time, not the time of packing.
    std::time_t modified = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(fs::last_write_time(first))));
    std::tm local{};
    localtime_r(&modified, &local);
    EXPECT_EQ(entries[0].date.tm_mday, static_cast<unsigned>(local.tm_mday));
    EXPECT_EQ(entries[0].date.tm_mon, static_cast<unsigned>(local.tm_mon));
    // No partly written file is left beside the finished archive.
    EXPECT_FALSE(fs::exists(home_.path() / "baoliao.zip.part"));
}

// A picture's data is compressed already: its entry is deflated at level 0
// (stored blocks, still a deflated entry), and only other files are searched
// for repeats. Each file here repeats one byte, so a search would shrink it.
TEST_F(TipPhotoArchiveTest, APictureIsStoredInItsDeflatedEntryAndOtherFilesAreCompressed)
{
    const std::string repeats(300 * 1024, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        bool picture;
    };
    // Pictures are judged by their content, not their name. almost.png holds only the start of the
    // signature that photo.png holds, so it is compressed.
    const Case cases[] = {
        {"photo.png", std::string("\x89PNG\r\n\x1a\n", 8) + repeats, true},
        {"photo.jpg", "\xff\xd8\xff" + repeats, true},
        {"notes.txt", repeats, false},
        {"almost.png", "\x89PNG" + repeats, false},
    };
    std::vector<fs::path> files;
    for (const Case& c : cases)
        files.push_back(put(c.name, c.bytes));
    const fs::path archive = home_.path() / "baoliao.zip";
    ASSERT_TRUE(TipPhotoArchive::write(archive, files));
    bool readable = false;
    auto entries = zipEntries(archive, &readable);
    ASSERT_TRUE(readable);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_EQ(entries[k].compressionMethod, 8u) << "deflated";
        EXPECT_TRUE(entries[k].bytes == cases[k].bytes);
        if (cases[k].picture)
            EXPECT_GE(entries[k].compressedSize, cases[k].bytes.size()) << "stored blocks";
        else
            EXPECT_LT(entries[k].compressedSize, cases[k].bytes.size() / 100) << "compressed";
    }
}

TEST_F(TipPhotoArchiveTest, AFailureLeavesTheOlderArchiveAsItWas)
{
    const fs::path archive = home_.path() / "baoliao.zip";
    ASSERT_TRUE(TipPhotoArchive::write(archive, {put("a.png", "old photo")}));
    const auto before = zipEntries(archive);

    struct Case {
        const char* what;
        fs::path archive;
        std::vector<fs::path> files;
    };
    // Each case must fail: a listed file is missing, a folder is given as a file, or the archive's
    // folder does not exist.
    const Case cases[] = {
        {"a file that is missing", archive, {put("b.png", "new"), home_.path() / "gone.png"}},
        {"a folder in place of a file", archive, {home_.path()}},
        {"an archive folder that is missing", home_.path() / "none" / "baoliao.zip", {put("c.png", "new")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(TipPhotoArchive::write(c.archive, c.files));
        auto after = zipEntries(archive);
        // The archive from the first write still holds its one entry with the old bytes.
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].bytes, before[0].bytes);
        // The ".part" name is added to a copy, so the case's own path is left as it is.
        EXPECT_FALSE(fs::exists(fs::path(c.archive) += ".part"));
    }
}
