#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
        int differing = 0;
        for (int y = 0; y < plain->pixelHeight(); ++y)
            for (int x = 0; x < plain->pixelWidth(); ++x)
                differing += !(drawn->pixelAt(x, y) == plain->pixelAt(x, y));
        EXPECT_EQ(differing, 0) << "pixels that differ of " << plain->pixelWidth() * plain->pixelHeight();
    }
}
