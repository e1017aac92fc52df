/*
 * Checks Image and ImageContext through small pictures spelled as palette letters. imageOf turns a
 * letter string into a bitmap-backed image with a chosen orientation, and lettersOf reads the
 * stored pixels back into letters, so results compare as plain strings. The tests cover
 * orientation codes and upright conversion, tinting with blend modes, cropping, scaling, rounded
 * clipping, handing a drawing over with makeImage, transforms, and loading named images from a
 * bundle directory. The bundle tests point Image at a temporary directory and install a
 * missing-name observer, then point it back at the resources images directory, because that
 * setting is shared by every later test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/foundation/AppPaths.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/testing/OutOfDescriptors.h"

using namespace platform;

namespace {

// Maps each letter to an RGBA pixel. '.' is fully transparent black, which expected strings use
// for pixels outside a crop, and the colours must stay distinct for lettersOf to tell them apart.
const std::map<char, Image::Pixel> kPalette{
    {'a', {255, 0, 0, 255}},   {'b', {0, 255, 0, 255}},   {'c', {0, 0, 255, 255}},
    {'d', {255, 255, 0, 255}}, {'e', {0, 255, 255, 255}}, {'f', {255, 0, 255, 255}},
    {'.', {0, 0, 0, 0}},
};

// Builds an image from rows of palette letters separated by "/".
std::shared_ptr<Image> imageOf(const std::string& rows, ImageOrientation orientation = ImageOrientation::Up)
{
    RgbaBitmap bitmap;
    // x counts the pixels in the current row, and each '/' sets width to the length of the row it
    // closes.
    int x = 0;
    for (char ch : rows) {
        if (ch == '/') {
            bitmap.width = x;
            x = 0;
            continue;
        }
        // at throws for a letter missing from the palette, which fails the test instead of
        // yielding some colour.
        auto p = kPalette.at(ch);
        bitmap.pixels.insert(bitmap.pixels.end(), {p.red, p.green, p.blue, p.alpha});
        ++x;
    }
    // With no '/' the whole string is one row, so its letter count is the width.
    if (bitmap.width == 0)
        bitmap.width = x;
    // Four bytes per pixel: "ab/cd" pushes 16 bytes with width 2, so height is 16 / 4 / 2 = 2.
    bitmap.height = static_cast<int>(bitmap.pixels.size() / 4 / bitmap.width);
    return Image::fromBitmap(bitmap, 1, orientation);
}

// The image's stored pixels as palette letters, "?" for colours not in the palette.
std::string lettersOf(const Image& image)
{
    std::string out;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        if (y)
            out += '/';
        for (int x = 0; x < image.pixelWidth(); ++x) {
            // The loop takes the last palette entry equal to the pixel, so a pixel equal to none
            // stays '?'.
            char letter = '?';
            for (const auto& [ch, p] : kPalette)
                if (p == image.pixelAt(x, y))
                    letter = ch;
            out += letter;
        }
    }
    return out;
}

} // namespace

TEST(ImageTest, UprightTurnsEachOrientationAsItsExifCodeSays)
{
    struct Case {
        ImageOrientation orientation;
        int exif;
        const char* upright;
    };
    // The stored pixels are always "abc/def".
    const Case cases[] = {
        {ImageOrientation::Up, 1, "abc/def"},          {ImageOrientation::UpMirrored, 2, "cba/fed"},
        {ImageOrientation::Down, 3, "fed/cba"},        {ImageOrientation::DownMirrored, 4, "def/abc"},
        {ImageOrientation::LeftMirrored, 5, "ad/be/cf"}, {ImageOrientation::Right, 6, "da/eb/fc"},
        {ImageOrientation::RightMirrored, 7, "fc/eb/da"}, {ImageOrientation::Left, 8, "cf/be/ad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exif);
        // The mapping is checked both ways, so the table must stay one-to-one.
        EXPECT_EQ(orientationFromExif(c.exif), c.orientation);
        EXPECT_EQ(exifCode(c.orientation), c.exif);
        auto image = imageOf("abc/def", c.orientation);
        // Size reports the picture as shown: for side-turning orientations the 3 by 2 stored
        // pixels show as 2 wide and 3 tall.
        Size expected = swapsSides(c.orientation) ? Size{2, 3} : Size{3, 2};
        EXPECT_EQ(image->size(), expected);
        auto upright = image->upright();
        ASSERT_TRUE(upright);
        EXPECT_EQ(upright->orientation(), ImageOrientation::Up);
        // For Right (6) the stored "abc/def" shows with d above... read left to right the first
        // shown row is d then a, giving "da/eb/fc".
        EXPECT_EQ(lettersOf(*upright), c.upright);
    }
}

TEST(ImageTest, TintFillsTheShapeAndKeepsEveryPixelsAlpha)
{
    // An icon with an opaque pixel, a soft edge and a transparent corner.
    RgbaBitmap icon{2, 2, {0, 0, 0, 255, 200, 100, 50, 128, 10, 20, 30, 40, 0, 0, 0, 0}};
    auto image = Image::fromBitmap(icon);
    const Color tint = Color::rgb255(0, 128, 255);
    // DestinationIn alone keeps the tint wherever the icon has alpha. Overlay blends icon and
    // tint, so it needs a second DestinationIn draw to cut the result back to the icon's shape.
    for (BlendMode mode : {BlendMode::DestinationIn, BlendMode::Overlay}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ImageContext context(image->size(), 1);
        Rect all = Rect::make({0, 0}, image->size());
        // The tint is filled first so that it is the destination the icon is drawn onto.
        context.fill(all, tint);
        context.drawImage(*image, all, mode);
        if (mode != BlendMode::DestinationIn)
            context.drawImage(*image, all, BlendMode::DestinationIn);
        auto tinted = context.makeImage();
        ASSERT_TRUE(tinted);
        for (int i = 0; i < 4; ++i) {
            auto before = image->pixelAt(i % 2, i / 2);
            auto after = tinted->pixelAt(i % 2, i / 2);
            EXPECT_NEAR(after.alpha, before.alpha, 1) << i;
            // Colour is checked only for DestinationIn and only where alpha exceeds 100, which
            // holds for the opaque pixel and the 128 edge; red is never checked.
            if (mode == BlendMode::DestinationIn && before.alpha > 100) {
                EXPECT_NEAR(after.green, 128, 2);
                EXPECT_NEAR(after.blue, 255, 2);
            }
        }
    }
}

TEST(ImageTest, CropKeepsTheChosenPartAndLeavesTheOutsideTransparent)
{
    auto image = imageOf("ab/cd");
    // The rect is x, y, width, height. {1, 0, 2, 2} reaches one column past the right edge, and
    // that column comes back transparent as '.'.
    EXPECT_EQ(lettersOf(*image->cropped({1, 0, 2, 2})), "b./d.");
    EXPECT_EQ(lettersOf(*image->cropped({0, 1, 1, 1})), "c");
    // Cropping works on the picture as shown, not on its stored pixels.
    EXPECT_EQ(lettersOf(*imageOf("ab/cd", ImageOrientation::Down)->cropped({0, 0, 1, 1})), "d");
}

TEST(ImageTest, ScalingKeepsEdgesOpaqueAndAveragesWhenReducing)
{
    auto flat = Image::filled(3, 3, Color::red());
    // Enlarging 3x3 to 10x7 samples at and past the edges; the corners, centre and bottom-left
    // must stay opaque red.
    auto larger = flat->scaledTo({10, 7});
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->pixelWidth(), 10);
    EXPECT_EQ(larger->pixelHeight(), 7);
    for (auto [x, y] : {std::pair{0, 0}, {9, 6}, {5, 3}, {0, 6}})
        EXPECT_EQ(larger->pixelAt(x, y), (Image::Pixel{255, 0, 0, 255}));

    auto quadrants = imageOf("aabb/aabb/ccdd/ccdd");
    // Halving each side maps every 2x2 block of one letter onto one pixel, so averaging gives that
    // letter exactly.
    EXPECT_EQ(lettersOf(*quadrants->scaledTo({2, 2})), "ab/cd");
}

TEST(ImageTest, RoundedClipLeavesTheCornersTransparent)
{
    // Scale 2 gives a 40x40 pixel image whose size stays 20x20 points.
    ImageContext context({20, 20}, 2);
    context.clipToRoundedRect({0, 0, 20, 20}, 8);
    context.fill({0, 0, 20, 20}, Color::black());
    auto image = context.makeImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->size(), (Size{20, 20}));
    // The radius of 8 points is 16 pixels, so the extreme corner pixels fall outside the curve
    // while the centre and the middle of the top edge stay inside.
    EXPECT_EQ(image->pixelAt(0, 0).alpha, 0);
    EXPECT_EQ(image->pixelAt(39, 39).alpha, 0);
    EXPECT_EQ(image->pixelAt(20, 20).alpha, 255);
    EXPECT_EQ(image->pixelAt(20, 0).alpha, 255);
}

TEST(ImageTest, AMadeImageKeepsItsPixelsAndTheContextDrawsNoMore)
{
    ImageContext context({2, 2}, 1);
    context.fill({0, 0, 2, 2}, Color::red());
    auto image = context.makeImage();
    ASSERT_TRUE(image);
    // The drawing was handed over: later drawing on the context reaches nothing.
    context.fill({0, 0, 2, 2}, Color::blue());
    EXPECT_EQ(image->pixelAt(1, 1), (Image::Pixel{255, 0, 0, 255}));
    // Once the drawing is handed over, a second makeImage has nothing to give and returns null.
    EXPECT_FALSE(context.makeImage());
}

TEST(ImageTest, TransformsMoveLaterDrawing)
{
    ImageContext context({4, 4}, 1);
    // Turn a quarter about the centre: the top-left square lands at the top right.
    context.concat(AffineTransform::translation(2, 2).rotated(std::acos(-1.0) / 2).translated(-2, -2));
    context.fill({0, 0, 2, 2}, Color::red());
    auto image = context.makeImage();
    EXPECT_EQ(image->pixelAt(3, 0).alpha, 255);
    EXPECT_EQ(image->pixelAt(0, 0).alpha, 0);
}

TEST(ImageTest, NamedImagesComeFromTheBundleOrAsAPlaceholder)
{
    // The process id keeps directories of runs in separate processes apart.
    auto dir = std::filesystem::temp_directory_path() / ("quelmora-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // 8x6 pixels read at scale 2 show as 4x3 points.
        std::ofstream(dir / "icon@2x.png", std::ios::binary) << Image::filled(8, 6, Color::black())->pngData();
        std::ofstream(dir / "photo.jpg", std::ios::binary) << Image::filled(5, 5, Color::black())->jpegData(0.8);
        // These bytes do not decode as an image, so the name exists but must still come back as a
        // placeholder.
        std::ofstream(dir / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
    }
    Image::setBundleImagesDirectory(dir.string());
    std::vector<std::string> toldMissing;
    // Collects each name answered with a placeholder, in order, for the check at the end.
    Image::setMissingNameObserver([&toldMissing](const std::string& name) { toldMissing.push_back(name); });

    // A bare name finds the @2x file and takes its scale from that suffix.
    auto icon = Image::named("icon");
    EXPECT_FALSE(icon->isPlaceholder());
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), (Size{4, 3}));
    // Equal shared pointers: a second ask for the same name returns the cached image.
    EXPECT_EQ(Image::named("icon.png"), Image::named("icon.png"));
    EXPECT_EQ(Image::named("icon.png")->size(), (Size{4, 3}));
    EXPECT_EQ(Image::named("photo")->size(), (Size{5, 5}));
    // Absent, unreadable, a path leaving the directory, and empty: each gets a non-null
    // placeholder with a positive size.
    for (const char* missing : {"nothing", "broken", "../images/icon", ""}) {
        auto placeholder = Image::named(missing);
        ASSERT_TRUE(placeholder) << missing;
        EXPECT_TRUE(placeholder->isPlaceholder()) << missing;
        EXPECT_GT(placeholder->size().width, 0);
    }
    EXPECT_EQ(Image::named("nothing"), Image::named("nothing"));
    // Every placeholder handed out is told, the cached ones too.
    EXPECT_EQ(toldMissing, (std::vector<std::string>{"nothing", "broken", "../images/icon", "", "nothing", "nothing"}));

    // Points Image back at the real bundle so later tests are not affected.
    Image::setBundleImagesDirectory((AppPaths::resources() / "images").string());
    std::filesystem::remove_all(dir);
}

// A bundle picture that is there but could not be read for a moment (the
// process out of descriptors) shows as a placeholder that is not kept and not
// told as missing: the next ask reads the picture, double density and all,
// and keeps it.
TEST(ImageTest, ABundlePictureThatCouldNotBeReadIsReadAtTheNextAsk)
{
    auto dir = std::filesystem::temp_directory_path() / ("quelmora-unread-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "icon@2x.png", std::ios::binary) << Image::filled(8, 6, Color::black())->pngData();
    // The 1x file is also present, so the later successful read must still prefer @2x.
    std::ofstream(dir / "icon.png", std::ios::binary) << Image::filled(2, 2, Color::black())->pngData();
    Image::setBundleImagesDirectory(dir.string());
    std::vector<std::string> toldMissing;
    Image::setMissingNameObserver([&toldMissing](const std::string& name) { toldMissing.push_back(name); });

    std::shared_ptr<Image> unread;
    {
        // While this object lives the process can open no file, so reading the icon fails although
        // it exists.
        platform::testing::OutOfDescriptors none;
        // Asserting holds makes sure the descriptors really ran out before the first ask.
        ASSERT_TRUE(none.holds());
        unread = Image::named("icon");
    }
    EXPECT_TRUE(unread->isPlaceholder());
    auto icon = Image::named("icon");
    EXPECT_FALSE(icon->isPlaceholder());
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), (Size{4, 3}));
    // With the files removed, an equal answer can only come from the cache.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(Image::named("icon"), icon);
    EXPECT_TRUE(toldMissing.empty());

    Image::setBundleImagesDirectory((AppPaths::resources() / "images").string());
}
