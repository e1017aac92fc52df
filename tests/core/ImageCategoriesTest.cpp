/*
 * Tests the tint and image-extras helpers on pictures drawn in code, so each expected pixel
 * follows from the drawing. banded draws three equal colour bands, and at reads the pixel under a
 * point, scaled by the image's scale. The tint test checks that each blend mode keeps every
 * region's alpha, and that the default mode gives the theme colour. The extras tests check the
 * sizes of the scaling helpers, which band lands where after cropping and rounding, and the
 * turning of stored pixels upright.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/UIImage_Tint.h"
#include "core/UIImage_UIImageExtras.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"

using namespace platform;
namespace Tint = UIImage_Tint;
namespace Extras = UIImage_UIImageExtras;

namespace {

// A picture of `size` points at scale 1 split into three bands from left to
// right: red, green, blue, each a third of the width.
std::shared_ptr<Image> banded(Size size)
{
    // Scale 1 makes points and pixels the same, so the drawn rectangles are exact pixel ranges.
    ImageContext context(size, 1);
    // For a width of 300 each band is 100 wide: red covers 0 to 100, green 100 to 200 and blue 200
    // to 300.
    double third = size.width / 3;
    context.fill({0, 0, third, size.height}, Color::red());
    context.fill({third, 0, third, size.height}, Color::green());
    context.fill({2 * third, 0, third, size.height}, Color::blue());
    return context.makeImage();
}

// The shown pixel at a point of a scale-1 image.
Image::Pixel at(const std::shared_ptr<Image>& image, double x, double y)
{
    // Converts points to pixels, truncating, so a point on a band's edge reads the pixel to its
    // right.
    return image->pixelAt(static_cast<int>(x * image->scale()), static_cast<int>(y * image->scale()));
}

} // namespace

TEST(UIImageTintTest, TintFillsTheShapeAndKeepsItsTransparency)
{
    // An icon of three regions: opaque, half transparent and fully transparent.
    ImageContext context({30, 10}, 1);
    context.fill({0, 0, 10, 10}, Color::black());
    // The middle region is white at alpha 0.5, and the last third is left unfilled and fully
    // transparent.
    context.fill({10, 0, 10, 10}, Color::white(0.2, 0.5));
    auto icon = context.makeImage();
    Color theme = Color::rgb255(231, 100, 20);

    // Each mode must leave alpha at 255, about 128 (0.5 of 255) and 0 in the three regions.
    for (auto mode : {BlendMode::DestinationIn, BlendMode::Overlay, BlendMode::Multiply}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto tinted = Tint::imageWithTintColor(icon, theme, mode);
        ASSERT_TRUE(tinted);
        EXPECT_EQ(tinted->size(), icon->size());
        EXPECT_EQ(at(tinted, 5, 5).alpha, 255);
        EXPECT_NEAR(at(tinted, 15, 5).alpha, 128, 2);
        EXPECT_EQ(at(tinted, 25, 5).alpha, 0);
    }
    auto flat = Tint::imageWithTintColor(icon, theme);
    // The default mode paints the opaque region exactly the theme colour, and the half-transparent
    // one close to it.
    EXPECT_EQ(at(flat, 5, 5), (Image::Pixel{231, 100, 20, 255}));
    auto half = at(flat, 15, 5);
    EXPECT_NEAR(half.red, 231, 2);
    EXPECT_NEAR(half.green, 100, 2);
    EXPECT_EQ(Tint::imageWithGradientTintColor(icon, theme)->size(), icon->size());
    // A tinted bundle icon keeps its name, so screen dumps still tell which icon it is.
    EXPECT_EQ(Tint::imageWithTintColor(Image::named("logInImg"), theme)->name(), "logInImg");

    // A fully clear picture must stay clear in every pixel after tinting.
    auto clear = Image::filled(8, 8, Color::clear());
    auto tintedClear = Tint::imageWithTintColor(clear, theme);
    for (int y = 0; y < tintedClear->pixelHeight(); ++y)
        for (int x = 0; x < tintedClear->pixelWidth(); ++x)
            ASSERT_EQ(tintedClear->pixelAt(x, y).alpha, 0);
    // A null image gives a null result.
    EXPECT_FALSE(Tint::imageWithTintColor(nullptr, theme));
}

TEST(UIImageExtrasTest, ScalingSizes)
{
    auto landscape = banded({300, 200});
    struct Case {
        const char* name;
        std::shared_ptr<Image> (*op)(const std::shared_ptr<Image>&, Size);
        Size box;
        Size expected;
    } cases[] = {
        {"rescale ignores proportions", Extras::rescaleImageToSize, {50, 80}, {50, 80}},
        {"scaleImage reduces", Extras::scaleImageToSize, {150, 150}, {150, 100}},
        {"scaleImage enlarges", Extras::scaleImageToSize, {600, 1000}, {600, 400}},
        {"scaleTo reduces", Extras::scaleToSize, {150, 150}, {150, 100}},
        {"scaleTo reduces to the tighter side", Extras::scaleToSize, {600, 100}, {150, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.op(landscape, c.box);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->size(), c.expected);
        EXPECT_EQ(result->scale(), 1);
    }
    // The comparison is of pointers, so the same object comes back, not a copy.
    EXPECT_EQ(Extras::scaleToSize(landscape, {300, 300}), landscape) << "a picture that fits is answered itself";
    // Both the landscape and the portrait picture are halved here.
    EXPECT_EQ(Extras::scaleToScreenSize(banded({1280, 960}))->size(), (Size{640, 480}));
    EXPECT_EQ(Extras::scaleToScreenSize(banded({960, 1280}))->size(), (Size{480, 640}));
    // The larger ratio is used so the result covers the box: for {100, 100}, max(1/3, 0.5) = 0.5
    // gives 150 x 100, and for {300, 100}, max(1, 0.5) = 1 keeps 300 x 200.
    EXPECT_EQ(Extras::calculateNewSizeForCroppingBox(landscape, {100, 100}), (Size{150, 100}));
    EXPECT_EQ(Extras::calculateNewSizeForCroppingBox(landscape, {300, 100}), (Size{300, 200}));
}

TEST(UIImageExtrasTest, CroppingTakesTheRightPart)
{
    auto landscape = banded({300, 200});

    // The middle 200 x 200 square reduced to 100 x 100: the red and blue bands
    // are cut to 50 points each side, so the square is green in the middle.
    auto square = Extras::clipImageToSize(landscape, 100.0f);
    ASSERT_EQ(square->size(), (Size{100, 100}));
    EXPECT_EQ(at(square, 50, 50), (Image::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(square, 2, 50), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(square, 98, 50), (Image::Pixel{0, 0, 255, 255}));

    auto centre = Extras::clipImageToSize(landscape, Size{10, 20}, true);
    ASSERT_EQ(centre->size(), (Size{10, 20}));
    EXPECT_EQ(at(centre, 5, 10), (Image::Pixel{0, 255, 0, 255}));
    // With false the result is 100 x 200, not the box's size.
    EXPECT_EQ(Extras::clipImageToSize(landscape, Size{10, 20}, false)->size(), (Size{100, 200}));

    // The rectangle runs 50 points past the right and bottom edges. Point (10, 10) maps to picture
    // point (260, 160) in the blue band, and (60, 60) maps to (310, 210), which is outside the
    // picture.
    auto corner = Extras::cropImageToRect(landscape, {250, 150, 100, 100});
    ASSERT_EQ(corner->size(), (Size{100, 100}));
    EXPECT_EQ(at(corner, 10, 10), (Image::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(at(corner, 60, 60).alpha, 0) << "outside the picture stays transparent";

    // Covering 60 x 100 scales by max(0.2, 0.5) = 0.5 to 150 x 100, then keeps the middle 60.
    // Point 30 of the result maps to x 75 of the scaled picture, inside green's 50 to 100.
    auto covered = Extras::cropCenterAndScaleImageToSize(landscape, {60, 100});
    ASSERT_EQ(covered->size(), (Size{60, 100}));
    EXPECT_EQ(at(covered, 30, 50), (Image::Pixel{0, 255, 0, 255}));

    // With radius 20 and no margin, the rounded-off corner pixel is transparent and the centre
    // keeps its green.
    auto rounded = Extras::cornerImageToRadius(landscape, 20, 0, Color::white());
    ASSERT_EQ(rounded->size(), landscape->size());
    EXPECT_EQ(at(rounded, 0, 0).alpha, 0);
    EXPECT_EQ(at(rounded, 150, 100), (Image::Pixel{0, 255, 0, 255}));
    auto framed = Extras::cornerImageToRadius(landscape, 20, 10, Color::white());
    EXPECT_EQ(at(framed, 150, 5), (Image::Pixel{255, 255, 255, 255})) << "the margin shows its colour";
}

TEST(UIImageExtrasTest, FixOrientationTurnsStoredPixelsUpright)
{
    // Stored 3 x 1 pixels, red green blue, shown turned a quarter clockwise.
    auto turned = banded({3, 1})->withOrientation(ImageOrientation::Right);
    ASSERT_EQ(turned->size(), (Size{1, 3}));
    auto upright = Extras::fixOrientation(turned, static_cast<int>(ImageOrientation::Right));
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->orientation(), ImageOrientation::Up);
    // The fixed pixels must equal the platform's own upright rendering of the turned image.
    EXPECT_EQ(upright->bitmap().pixels, turned->upright()->bitmap().pixels);
    // Orientation 0 returns the same image object unchanged.
    EXPECT_EQ(Extras::fixOrientation(turned, 0), turned);
}
