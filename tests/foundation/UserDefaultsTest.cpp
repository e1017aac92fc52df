#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/OutOfDescriptors.h"
#include "platform/testing/TempHome.h"

using namespace platform;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    fs::path file() const { return AppPaths::preferences() / "defaults.json"; }
    void writeFile(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    static std::string textOf(const fs::path& path)
    {
        if (!fs::is_regular_file(path))
            return "(no file)";
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    platform::testing::TempHome home_;
    UserDefaults& defaults_ = UserDefaults::standard();
};

} // namespace

TEST_F(UserDefaultsTest, EveryKindSurvivesARestart)
{
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xFF, '{', '"'};
    defaults_.setString("loginToken", "tok-新");
    defaults_.setInteger("iRate", 9007199254740993LL);
    defaults_.setDouble("scale", 1.25);
    defaults_.setBool("autoLogin", true);
    defaults_.setData("ColumnXMlData", bytes);
    defaults_.setObject("ArticleReadMarks", {{"101", true}, {"$data", "looks like data"}});
    defaults_.setObject("cities", json::array({"a", json::binary({7, 8}), json::object({{"$$x", 1}})}));

    defaults_.reload();

    EXPECT_EQ(defaults_.stringForKey("loginToken"), "tok-新");
    EXPECT_EQ(defaults_.integerForKey("iRate"), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(defaults_.doubleForKey("scale"), 1.25);
    EXPECT_TRUE(defaults_.boolForKey("autoLogin"));
    EXPECT_EQ(defaults_.dataForKey("ColumnXMlData"), bytes);
    EXPECT_EQ(defaults_.object("ArticleReadMarks"), (json{{"101", true}, {"$data", "looks like data"}}));
    EXPECT_EQ(defaults_.object("cities"), json::array({"a", json::binary({7, 8}), json::object({{"$$x", 1}})}));
    EXPECT_EQ(defaults_.keys(), (std::vector<std::string>{"ArticleReadMarks", "ColumnXMlData", "autoLogin", "cities",
                                                          "iRate", "loginToken", "scale"}));
}

TEST_F(UserDefaultsTest, TypedReadsConvertAsThePhoneDoes)
{
    defaults_.setObject("number", 42);
    defaults_.setObject("real", 12.5);
    defaults_.setObject("text", "17 apples");
    defaults_.setObject("yes", "YES");
    defaults_.setBool("flag", false);
    defaults_.setData("data", {1});
    defaults_.setObject("list", json::array({1}));

    EXPECT_EQ(defaults_.stringForKey("number"), "42");
    EXPECT_EQ(defaults_.stringForKey("real"), "12.5");
    EXPECT_EQ(defaults_.stringForKey("flag"), "0");
    EXPECT_EQ(defaults_.stringForKey("list"), std::nullopt);
    EXPECT_EQ(defaults_.stringForKey("data"), std::nullopt);
    EXPECT_EQ(defaults_.stringForKey("absent"), std::nullopt);
    EXPECT_EQ(defaults_.integerForKey("text"), 17);
    EXPECT_EQ(defaults_.integerForKey("real"), 12);
    EXPECT_EQ(defaults_.integerForKey("absent"), 0);
    EXPECT_TRUE(defaults_.boolForKey("yes"));
    EXPECT_FALSE(defaults_.boolForKey("absent"));
    EXPECT_EQ(defaults_.dataForKey("text"), std::nullopt);
    EXPECT_TRUE(defaults_.object("absent").is_null());
}

TEST_F(UserDefaultsTest, RemovingAndSettingNullDropTheKeyOnDisk)
{
    defaults_.setString("UserName", "x");
    defaults_.setString("loginToken", "t");
    defaults_.removeObject("UserName");
    defaults_.setObject("loginToken", nullptr);
    defaults_.reload();
    EXPECT_TRUE(defaults_.keys().empty());
}

TEST_F(UserDefaultsTest, TheChangesOfATurnAreWrittenOnceAtItsEndForTheOwnerOnly)
{
    defaults_.setString("DeviceKey", "abc");
    defaults_.setString("UUID", "u-1");
    EXPECT_FALSE(fs::exists(file())) << "written before the turn ended";
    RunLoop::main().drain();
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream written(file());
    json stored = json::parse(written);
    EXPECT_EQ(stored, (json{{"DeviceKey", "abc"}, {"UUID", "u-1"}}));
    // A turn without a change writes nothing: the file is the same one (every
    // write renames a new file over it).
    RunLoop::main().drain();
    struct stat again {};
    ASSERT_EQ(::stat(file().c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, info.st_ino);
    EXPECT_TRUE(defaults_.synchronize());
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(AppPaths::preferences()), fs::directory_iterator()), 1);
}

// A process of its own stores values and ends as `end` says; the values are
// then read back from the file, as the next start of the app reads them.
TEST_F(UserDefaultsTest, ASynchronizedValueSurvivesAKillAndEveryValueANormalExit)
{
    enum class End { KilledAfterSynchronize, NormalExit };
    for (End end : {End::KilledAfterSynchronize, End::NormalExit}) {
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (end == End::KilledAfterSynchronize) {
                defaults_.setString("newsFontFlg", "big");
                defaults_.synchronize();
                ::raise(SIGKILL);
            }
            defaults_.setString("downloadPictureFlg", "open");
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        defaults_.reload();
        if (end == End::KilledAfterSynchronize) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            EXPECT_EQ(defaults_.stringForKey("newsFontFlg"), "big");
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(defaults_.stringForKey("downloadPictureFlg"), "open");
        }
    }
}

// A write cut short (a full disk, a size limit, the process killed) leaves
// the file as it was: here a process of its own may write only a few bytes of
// a large change, and the next start of the app still reads the old values.
TEST_F(UserDefaultsTest, AWriteCutShortLeavesTheFileAsItWas)
{
    defaults_.setString("loginToken", "tok-1");
    defaults_.setString("newsFontFlg", "small");
    ASSERT_TRUE(defaults_.synchronize());
    const auto before = fs::file_size(file());
    constexpr rlim_t kFileSizeLimit = 4096;
    ASSERT_LT(before, kFileSizeLimit) << "the old file must fit under the limit";

    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only the write and the exit here: the child of a process with threads.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        defaults_.setString("newsFontFlg", "big");
        defaults_.setString("ColumnXMlData", std::string(64 * 1024, 'x'));
        ::_exit(defaults_.synchronize() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut write must be reported as failed";

    ::testing::internal::CaptureStderr();
    defaults_.reload();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the file was cut";
    EXPECT_EQ(defaults_.keys(), (std::vector<std::string>{"loginToken", "newsFontFlg"}));
    EXPECT_EQ(defaults_.stringForKey("newsFontFlg"), "small");
    std::error_code error;
    EXPECT_EQ(fs::file_size(file(), error), before);
    // Nor is the cut copy left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(AppPaths::preferences()), fs::directory_iterator()), 1);
}

TEST_F(UserDefaultsTest, OnlyTheNewestCorruptFileIsKeptAsideOwnerOnlyAndTheAppStartsEmpty)
{
    // A numbered copy of an earlier version goes with the next corrupt file.
    fs::path legacy = file();
    legacy += ".corrupt-1";
    std::ofstream(legacy) << "{\"Pwd\": \"old";
    const std::string corrupt[] = {
        "{\"loginToken\": \"abc\", \"UUI",   // truncated
        "[1, 2, 3]",                        // not a dictionary
        "{\"k\": {\"$data\": \"not base64!\"}}",
        "{\"$unknown\": 1}",
        "\x89PNG garbage",
    };
    for (std::size_t n = 0; n < std::size(corrupt); ++n) {
        writeFile(corrupt[n]);
        fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        ::testing::internal::CaptureStderr();
        defaults_.reload();
        std::string report = ::testing::internal::GetCapturedStderr();

        EXPECT_TRUE(defaults_.keys().empty()) << corrupt[n];
        EXPECT_NE(report.find("defaults.json"), std::string::npos) << corrupt[n];
        fs::path aside = file();
        aside += ".corrupt";
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), corrupt[n]);
        EXPECT_EQ(fs::status(aside).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(std::distance(fs::directory_iterator(AppPaths::preferences()), fs::directory_iterator()), 1)
            << "only the newest copy stays";
    }

    // The app goes on storing values in a fresh file, and the report is not repeated.
    defaults_.setString("UUID", "u");
    ::testing::internal::CaptureStderr();
    defaults_.reload();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(defaults_.stringForKey("UUID"), "u");
}

TEST_F(UserDefaultsTest, FailedWriteKeepsValuesInMemoryUntilSynchronizeSucceeds)
{
    // A file where the folder should be makes every write fail, whoever runs the test.
    fs::remove_all(AppPaths::preferences());
    std::ofstream(AppPaths::preferences()) << "in the way";
    defaults_.setString("OrderId", "42");
    EXPECT_EQ(defaults_.stringForKey("OrderId"), "42");
    EXPECT_FALSE(defaults_.synchronize());

    fs::remove(AppPaths::preferences());
    fs::create_directory(AppPaths::preferences());
    EXPECT_TRUE(defaults_.synchronize());
    defaults_.reload();
    EXPECT_EQ(defaults_.stringForKey("OrderId"), "42");
}

// A start that could not read the file for a moment (the process out of
// descriptors) reads it at the next use, and never writes over it before:
// what the file held survives, and the changes made meanwhile are laid over it.
TEST_F(UserDefaultsTest, AFileThatCouldNotBeReadIsReadAtTheNextUseAndNeverWrittenOverUnread)
{
    defaults_.setString("loginToken", "abc");
    defaults_.setString("UUID", "u-1");
    ASSERT_TRUE(defaults_.synchronize());
    {
        platform::testing::OutOfDescriptors none;
        ASSERT_TRUE(none.holds());
        defaults_.reload();
        defaults_.removeObject("UUID");
        defaults_.setString("Launch", "second");
    }
    // The end of the turn, with descriptors again, writes nothing over the unread file.
    RunLoop::main().drain();
    std::ifstream written(file());
    EXPECT_EQ(json::parse(written), (json{{"loginToken", "abc"}, {"UUID", "u-1"}}));

    EXPECT_EQ(defaults_.stringForKey("loginToken"), "abc");
    EXPECT_EQ(defaults_.stringForKey("Launch"), "second");
    EXPECT_EQ(defaults_.stringForKey("UUID"), std::nullopt);
    EXPECT_TRUE(defaults_.synchronize());
    defaults_.reload();
    EXPECT_EQ(defaults_.object("loginToken"), "abc");
    EXPECT_EQ(defaults_.object("Launch"), "second");
    EXPECT_EQ(defaults_.keys().size(), 2u);
}

// A file that is there but can never be read holds what memory cannot know:
// it is set aside before the first change is written, and the app goes on in
// a fresh file.
TEST_F(UserDefaultsTest, AFileThatCanNeverBeReadIsSetAsideNotWrittenOver)
{
    struct Case {
        const char* name;
        std::function<void()> makeUnreadable;
        std::function<bool()> runs; // whether the file cannot be read by whoever runs the test
        fs::path kept;              // within the copy set aside
    };
    const fs::path folderCopy = fs::path("defaults.json.corrupt") / "kept";
    const Case cases[] = {
        // open() takes a folder; its read fails with EISDIR, for root too.
        {"a folder in its place",
         [&] {
             fs::create_directory(file());
             std::ofstream(file() / "kept") << "{\"loginToken\": \"abc\"}";
         },
         [] { return true; }, folderCopy},
        // Root reads a file of mode 000, so this runs only for other users.
        {"a file no one may read",
         [&] {
             writeFile("{\"loginToken\": \"abc\"}");
             fs::permissions(file(), fs::perms::none);
         },
         [&] { return ::access(file().c_str(), R_OK) != 0; }, "defaults.json.corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(AppPaths::preferences());
        fs::create_directories(AppPaths::preferences());
        c.makeUnreadable();
        if (!c.runs()) {
            fs::remove_all(file());
            continue;
        }
        ::testing::internal::CaptureStderr();
        defaults_.reload();
        const std::string report = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(defaults_.keys().empty());
        EXPECT_NE(report.find("defaults.json"), std::string::npos) << report;

        defaults_.setString("UUID", "u");
        RunLoop::main().drain();
        EXPECT_TRUE(defaults_.synchronize());
        EXPECT_EQ(textOf(AppPaths::preferences() / c.kept), "{\"loginToken\": \"abc\"}");
        EXPECT_EQ(json::parse(textOf(file()), nullptr, false), (json{{"UUID", "u"}}));
    }
}

// The name a file is set aside under may hold an older copy of another kind:
// a folder that once stood in the file's place, or a file where a folder now
// stands. rename() replaces a file only with a file and a folder only with an
// empty folder, so the older copy must give way first, or the unreadable file
// stays in place, where the next write replaces it or, a folder, fails for good.
TEST_F(UserDefaultsTest, AnUnreadableFileIsSetAsideWhateverKindTheOlderCopyIs)
{
    const fs::path aside = fs::path("defaults.json.corrupt");
    const std::string held = "{\"loginToken\": \"abc\", \"UUI";
    struct Case {
        const char* name;
        std::function<void()> makeOlderCopy;
        std::function<void()> makeUnreadable;
        fs::path kept; // within the preferences folder
    };
    const auto olderFolder = [&] {
        fs::create_directories(AppPaths::preferences() / aside / "inner");
        std::ofstream(AppPaths::preferences() / aside / "inner" / "old") << "{\"Pwd\": \"old\"}";
    };
    const auto corruptFile = [&] { writeFile(held); };
    const auto folderInItsPlace = [&] {
        fs::create_directory(file());
        std::ofstream(file() / "kept") << held;
    };
    const Case cases[] = {
        {"a corrupt file, an older folder", olderFolder, corruptFile, aside},
        {"a folder in its place, an older folder", olderFolder, folderInItsPlace, aside / "kept"},
        {"a folder in its place, an older file",
         [&] { std::ofstream(AppPaths::preferences() / aside) << "{\"Pwd\": \"old\"}"; }, folderInItsPlace,
         aside / "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(AppPaths::preferences());
        fs::create_directories(AppPaths::preferences());
        c.makeOlderCopy();
        c.makeUnreadable();

        ::testing::internal::CaptureStderr();
        defaults_.reload();
        const std::string report = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(defaults_.keys().empty());
        EXPECT_NE(report.find("it was kept as"), std::string::npos) << report;

        defaults_.setString("UUID", "u");
        EXPECT_TRUE(defaults_.synchronize());
        EXPECT_EQ(textOf(AppPaths::preferences() / c.kept), held);
        EXPECT_EQ(json::parse(textOf(file()), nullptr, false), (json{{"UUID", "u"}}));
        EXPECT_EQ(std::distance(fs::directory_iterator(AppPaths::preferences()), fs::directory_iterator()), 2)
            << "the older copy goes";
    }
}

namespace {

// An older copy set aside that cannot be removed, whoever runs the test where
// it can be made so: a file in it marked immutable (root, on most Linux file
// systems), else a folder in it its owner may not write (anyone but root).
class StuckOlderCopy {
public:
    explicit StuckOlderCopy(const fs::path& aside) : inner_(aside / "inner")
    {
        fs::create_directories(inner_);
        std::ofstream(inner_ / "old") << "{\"Pwd\": \"old\"}";
        setImmutable(true);
        fs::permissions(inner_, fs::perms::owner_read | fs::perms::owner_exec);
    }
    ~StuckOlderCopy() { release(); }
    StuckOlderCopy(const StuckOlderCopy&) = delete;
    StuckOlderCopy& operator=(const StuckOlderCopy&) = delete;

    bool holds() const { return ::access(inner_.c_str(), W_OK) != 0 || ::access((inner_ / "old").c_str(), W_OK) != 0; }
    void release()
    {
        std::error_code ignored;
        if (fs::exists(inner_, ignored)) {
            fs::permissions(inner_, fs::perms::owner_all, ignored);
            setImmutable(false);
        }
    }

private:
    void setImmutable(bool on) const
    {
        const int fd = ::open((inner_ / "old").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    fs::path inner_;
};

} // namespace

// Where the older copy cannot give way, the unreadable file stays where it
// is, and nothing is written over it until a later start sets it aside.
TEST_F(UserDefaultsTest, AnUnreadableFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    fs::path aside = file();
    aside += ".corrupt";
    StuckOlderCopy older(aside);
    if (!older.holds())
        GTEST_SKIP() << "nothing here keeps the older copy from being removed";
    const std::string held = "{\"loginToken\": \"abc\", \"UUI";
    writeFile(held);

    ::testing::internal::CaptureStderr();
    defaults_.reload();
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("nor set aside"), std::string::npos) << report;
    EXPECT_TRUE(defaults_.keys().empty());
    defaults_.setString("UUID", "u");
    RunLoop::main().drain();
    EXPECT_FALSE(defaults_.synchronize());
    EXPECT_EQ(defaults_.stringForKey("UUID"), "u");
    EXPECT_EQ(textOf(file()), held);

    older.release();
    ::testing::internal::CaptureStderr();
    defaults_.reload();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("it was kept as"), std::string::npos);
    EXPECT_EQ(textOf(aside), held);
    defaults_.setString("UUID", "u");
    EXPECT_TRUE(defaults_.synchronize());
    EXPECT_EQ(json::parse(textOf(file()), nullptr, false), (json{{"UUID", "u"}}));
}

TEST(Base64Test, RoundTripsAndRejectsMalformedText)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::string text;
    };
    const Case cases[] = {{{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xFB, 0xFF}, "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64::encode(c.bytes), c.text);
        EXPECT_EQ(base64::decode(c.text), c.bytes) << c.text;
    }
    for (const char* bad : {"Zg=", "Z===", "Zm9!", "Zm 9"})
        EXPECT_EQ(base64::decode(bad), std::nullopt) << bad;
}

TEST_F(UserDefaultsTest, AChangeThatChangesNothingWritesNothing)
{
    defaults_.setString("Launch", "firstLaunch");
    ASSERT_TRUE(defaults_.synchronize());
    // With the folder out of the way any write would fail and be left pending.
    fs::remove_all(AppPaths::preferences());
    std::ofstream(AppPaths::preferences()) << "in the way";
    defaults_.setString("Launch", "firstLaunch");
    defaults_.removeObject("absent");
    EXPECT_TRUE(defaults_.synchronize());

    defaults_.setString("Launch", "secondLaunch");
    EXPECT_FALSE(defaults_.synchronize());
    fs::remove(AppPaths::preferences());
}
