#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/AppPaths.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "core/UIImage_Tint.h"

namespace {

std::filesystem::path sourceFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return source ? source : ".";
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json pictureTable()
{
    return nlohmann::json::parse(readBytes(sourceFolder() / "tools/pictures/pictures.json"));
}

// The file a bundle name is found in at double density.
std::string pictureFileOf(std::string name)
{
    if (name.ends_with(".png"))
        name.resize(name.size() - 4);
    return name + "@2x.png";
}

// The text the drawing program left in a PNG under `key`; empty when none.
std::string pngText(const std::string& png, const std::string& key)
{
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (at + 12 + length > png.size())
            break;
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        if (type == "tEXt" && data.starts_with(key + '\0'))
            return data.substr(key.size() + 1);
        at += 12 + length;
    }
    return {};
}

// The names the app's code hands to the bundle as written, `Image::named("...")`.
std::map<std::string, std::string> namesAskedForAsWritten()
{
    static const std::regex asked(R"re(Image::named\(\s*"([^"]+)"\s*\))re");
    std::map<std::string, std::string> names;
    for (const char* folder : {"core", "news", "local", "mall", "orders", "user", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceFolder() / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h")
                continue;
            const std::string text = readBytes(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), asked); it != std::sregex_iterator(); ++it)
                names.emplace((*it)[1].str(), entry.path().filename().string());
        }
    }
    return names;
}

} // namespace

// The pictures are drawn by scripts/pictures from the table and committed with
// it: a row edited without drawing again, a file left from a removed row, or a
// file drawn at another size shows up here.
TEST(BundlePicturesTest, EveryPictureIsTheDrawingOfItsTableRow)
{
    const auto folder = platform::AppPaths::resources() / "images";
    const auto table = pictureTable();
    std::set<std::string> files;
    for (const auto& row : table.at("pictures")) {
        const std::string name = row.at("name");
        SCOPED_TRACE(name);
        const std::string file = pictureFileOf(name);
        EXPECT_TRUE(files.insert(file).second) << "twice in the table";
        const std::string png = readBytes(folder / file);
        ASSERT_FALSE(png.empty()) << "no file " << file;
        EXPECT_EQ(pngText(png, "quelmora-picture"), row.dump()) << "drawn from another row: run scripts/pictures";
        auto image = platform::Image::named(name);
        EXPECT_FALSE(image->isPlaceholder());
        EXPECT_EQ(image->size().width, row.at("size").at(0).get<double>());
        EXPECT_EQ(image->size().height, row.at("size").at(1).get<double>());
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_TRUE(files.contains(entry.path().filename().string()))
            << entry.path().filename().string() << " is no drawing of the table";
}

TEST(BundlePicturesTest, EveryNameTheCodeAsksForAsWrittenIsInTheTable)
{
    const auto rows = pictureTable();
    std::set<std::string> table;
    for (const auto& row : rows.at("pictures"))
        table.insert(row.at("name").get<std::string>());
    const auto asked = namesAskedForAsWritten();
    ASSERT_FALSE(asked.empty()) << "the sources were not found under " << sourceFolder();
    for (const auto& [name, file] : asked)
        EXPECT_TRUE(table.contains(name)) << file << " asks for \"" << name << "\", which the picture table lacks";
}

// A screen tints these pictures, which keeps only their alpha: the caption or
// symbol must be cut out of the shape, or the tinted button is a plain block.
TEST(BundlePicturesTest, TintedButtonsKeepTheirCaptionAsAHoleInTheShape)
{
    const auto theme = platform::Color::rgb255(231, 100, 20);
    const auto table = pictureTable();
    for (const auto& row : table.at("pictures")) {
        if (!row.value("tinted", false) || !row.contains("caption") || !row.contains("fill") || row.contains("border"))
            continue;
        const std::string name = row.at("name");
        SCOPED_TRACE(name);
        auto tinted = UIImage_Tint::imageWithTintColor(platform::Image::named(name), theme);
        ASSERT_TRUE(tinted);
        const int w = tinted->pixelWidth(), h = tinted->pixelHeight();
        int opaque = 0, clear = 0;
        // The band through the middle of the shape, clear of its rounded ends.
        for (int x = w / 8; x < w - w / 8; ++x) {
            auto alpha = tinted->pixelAt(x, h / 2).alpha;
            opaque += alpha == 255;
            clear += alpha == 0;
        }
        EXPECT_GT(opaque, 0) << "no shape";
        EXPECT_GT(clear, 0) << "the caption is not cut out";
        EXPECT_EQ(tinted->pixelAt(w / 2, 1).alpha, 255) << "the shape does not reach the top";
    }
}
