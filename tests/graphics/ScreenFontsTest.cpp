#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/testing/TempHome.h"

namespace {

// Rules that would change every glyph drawn where fontconfig's own set-up is
// read: no anti-aliasing, colour sub-pixels, full hinting by the auto-hinter,
// synthetic bold, and the Latin sans-serif in front of every family asked for.
constexpr const char* kHostileRules =
    "<match target=\"pattern\"><edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
    "<string>DejaVu Sans</string></edit></match>"
    "<match target=\"font\">"
    "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"
    "<edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>"
    "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
    "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>"
    "<edit name=\"autohint\" mode=\"assign\"><bool>true</bool></edit>"
    "<edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit>"
    "</match>";

void writeConfiguration(const std::filesystem::path& file, const std::string& body)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>" << body
                        << "</fontconfig>\n";
}

// The picture tests/tools/TextPicture.cpp draws in a process of its own, with
// `environment` ("NAME=VALUE ...") added to this one's.
std::shared_ptr<platform::Image> drawnUnder(const std::string& environment, const std::filesystem::path& file)
{
    const std::string command = "env " + environment + " '" + std::string(QUELMORA_TEXT_PICTURE) + "' '" +
                                file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return platform::Image::contentsOfFile(file.string());
}

// How many pixels of two pictures of one size differ.
int differingPixels(const platform::Image& a, const platform::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            differing += !(a.pixelAt(x, y) == b.pixelAt(x, y));
    return differing;
}

// How many pixels of a picture on white are dark: its text.
int inkOf(const platform::Image& picture)
{
    int ink = 0;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto p = picture.pixelAt(x, y);
            ink += p.red < 128 && p.green < 128 && p.blue < 128;
        }
    return ink;
}

// The screen fonts' files as the machine's font folders hold them, by name.
std::map<std::string, std::filesystem::path> machineScreenFonts()
{
    const std::set<std::string> names = {"wqy-microhei.ttc", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "Symbola.ttf",
                                         "Symbola_hint.ttf", "NotoColorEmoji.ttf"};
    std::map<std::string, std::filesystem::path> found;
    for (const char* folder : {"/usr/local/share/fonts", "/usr/share/fonts"}) {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator walk(folder, error), end; !error && walk != end;
             walk.increment(error))
            if (names.count(walk->path().filename().string()))
                found.emplace(walk->path().filename().string(), walk->path());
    }
    return found;
}

} // namespace

TEST(ScreenFontsTest, TextDrawsTheSamePixelsWhateverTheMachinesOrTheUsersFontconfigSays)
{
    platform::testing::TempHome home;
    const auto folder = home.path();
    writeConfiguration(folder / "user/fontconfig/fonts.conf", kHostileRules);
    // The machine's file, in place of /etc/fonts/fonts.conf: the usual font
    // folders, the hostile rules, and no include of the user's file.
    writeConfiguration(folder / "machine.conf",
                       std::string("<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>") + kHostileRules);
    const auto plain = drawnUnder("XDG_CONFIG_HOME='" + (folder / "none").string() + "'", folder / "plain.png");
    ASSERT_TRUE(plain);
    // The picture holds text, and the emoji in colour: a red square.
    int ink = 0, red = 0;
    for (int y = 0; y < plain->pixelHeight(); ++y)
        for (int x = 0; x < plain->pixelWidth(); ++x) {
            const auto p = plain->pixelAt(x, y);
            ink += p.red < 128 && p.green < 128 && p.blue < 128;
            red += p.red > 200 && p.green < 80 && p.blue < 80;
        }
    EXPECT_GT(ink, 1000);
    EXPECT_GT(red, 100);

    struct Case {
        const char* name;
        std::string environment;
    } cases[] = {
        {"the user's fonts.conf", "XDG_CONFIG_HOME='" + (folder / "user").string() + "'"},
        {"the machine's fonts.conf", "FONTCONFIG_FILE='" + (folder / "machine.conf").string() + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = drawnUnder(c.environment, folder / "drawn.png");
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->pixelWidth(), plain->pixelWidth());
        ASSERT_EQ(drawn->pixelHeight(), plain->pixelHeight());
        EXPECT_EQ(differingPixels(*drawn, *plain), 0) << "pixels that differ of " << plain->pixelWidth() * plain->pixelHeight();
    }
}

TEST(ScreenFontsTest, WithoutTheScreenFontsTextStillDrawsAlikeWhateverTheUsersFontconfigSays)
{
    platform::testing::TempHome home;
    const auto folder = home.path();
    writeConfiguration(folder / "user/fontconfig/fonts.conf", kHostileRules);
    writeConfiguration(folder / "olduser/.fonts.conf", kHostileRules);
    // No data directory holds the screen fonts, so the machine's fonts draw.
    const std::string nowhere = "XDG_DATA_DIRS='" + (folder / "nowhere").string() + "' XDG_DATA_HOME='" +
                                (folder / "nowhere").string() + "' ";
    const auto plain = drawnUnder(nowhere + "HOME='" + folder.string() + "' XDG_CONFIG_HOME='" +
                                      (folder / "none").string() + "'",
                                  folder / "plain.png");
    ASSERT_TRUE(plain);
    EXPECT_GT(inkOf(*plain), 1000);

    struct Case {
        const char* name;
        std::string environment;
    } cases[] = {
        {"the user's fonts.conf", "HOME='" + folder.string() + "' XDG_CONFIG_HOME='" + (folder / "user").string() + "'"},
        {"the user's ~/.fonts.conf", "HOME='" + (folder / "olduser").string() + "' XDG_CONFIG_HOME='" +
                                         (folder / "none").string() + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = drawnUnder(nowhere + c.environment, folder / "drawn.png");
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->pixelWidth(), plain->pixelWidth());
        ASSERT_EQ(drawn->pixelHeight(), plain->pixelHeight());
        EXPECT_EQ(differingPixels(*drawn, *plain), 0) << "pixels that differ of " << plain->pixelWidth() * plain->pixelHeight();
    }
}

TEST(ScreenFontsTest, BoldTextTheCjkFontLacksIsSetInTheBoldFaceNotMadeFromTheRegularOne)
{
    const auto fonts = machineScreenFonts();
    ASSERT_TRUE(fonts.count("DejaVuSans-Bold.ttf")) << "scripts/setup installs the screen fonts";
    platform::testing::TempHome home;
    const auto folder = home.path();
    // One data directory with every screen font the machine has, one with all but the bold face.
    for (const auto& [name, path] : fonts) {
        for (const char* data : {"whole", "nobold"}) {
            if (name == "DejaVuSans-Bold.ttf" && std::string(data) == "nobold")
                continue;
            std::filesystem::create_directories(folder / data / "fonts");
            std::filesystem::create_symlink(path, folder / data / "fonts" / name);
        }
    }
    auto drawnWith = [&folder](const std::string& data) {
        return drawnUnder("XDG_DATA_DIRS='" + (folder / data).string() + "' XDG_DATA_HOME='" +
                              (folder / "nowhere").string() + "'",
                          folder / (data + ".png"));
    };
    const auto whole = drawnWith("whole");
    const auto noBold = drawnWith("nobold");
    ASSERT_TRUE(whole && noBold);
    ASSERT_EQ(whole->pixelWidth(), noBold->pixelWidth());
    ASSERT_EQ(whole->pixelHeight(), noBold->pixelHeight());
    // ℃ and the pinyin vowels of the bold line come from DejaVu Sans: its bold
    // face draws them, where the set-up without it makes them bolder from the regular.
    EXPECT_GT(differingPixels(*whole, *noBold), 0) << "bold draws alike with and without the bold face";
}
