#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/RgbaBitmap.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

using Pixel = Image::Pixel;

constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// The pixel under a point of the picture.
Pixel at(const Image& image, double x, double y)
{
    return image.pixelAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

bool near(const Pixel& a, const Pixel& b, int tolerance = 3)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::string describe(const Pixel& p)
{
    return "(" + std::to_string(p.red) + "," + std::to_string(p.green) + "," + std::to_string(p.blue) + "," +
           std::to_string(p.alpha) + ")";
}

std::shared_ptr<View> box(const Rect& frame, const Color& color)
{
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    return view;
}

std::shared_ptr<View> whiteRoot(double width = 200, double height = 200)
{
    return box({0, 0, width, height}, Color::white());
}

// The extent, in points, of the pixels that differ from white.
struct Ink {
    bool any = false;
    double minX = 1e9, minY = 1e9, maxX = -1, maxY = -1;
};

Ink inkOf(const Image& image)
{
    Ink ink;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (!near(image.pixelAt(x, y), kWhite, 40)) {
                ink.any = true;
                ink.minX = std::min(ink.minX, x / image.scale());
                ink.minY = std::min(ink.minY, y / image.scale());
                ink.maxX = std::max(ink.maxX, (x + 1) / image.scale());
                ink.maxY = std::max(ink.maxY, (y + 1) / image.scale());
            }
    return ink;
}

struct Probe {
    const char* what;
    Point point;
    Pixel expected;
};

void expectProbes(const Image& image, const std::vector<Probe>& probes)
{
    for (const auto& probe : probes) {
        Pixel seen = at(image, probe.point.x, probe.point.y);
        EXPECT_TRUE(near(seen, probe.expected)) << probe.what << ": saw " << describe(seen) << ", expected "
                                                << describe(probe.expected);
    }
}

} // namespace

TEST(ViewRendererTest, LayersShowTheirColourAlphaClipCornersBorderTransformAndOffset)
{
    auto root = whiteRoot();

    root->addSubview(box({10, 10, 20, 20}, Color::red()));

    // The view's alpha applies to it and its subviews as one: the red child
    // over the green parent shows no green through it.
    auto faded = box({40, 10, 20, 20}, Color::green());
    faded->setAlpha(0.5);
    faded->addSubview(box({0, 0, 10, 20}, Color::red()));
    root->addSubview(faded);

    root->addSubview(box({70, 10, 20, 20}, Color::rgba(0, 0, 1, 0.5)));

    auto hidden = box({100, 10, 20, 20}, Color::red());
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto transparent = box({130, 10, 20, 20}, Color::red());
    transparent->setAlpha(0);
    root->addSubview(transparent);

    auto clipping = box({10, 50, 20, 20}, Color::green());
    clipping->setClipsToBounds(true);
    clipping->addSubview(box({10, 10, 40, 40}, Color::red()));
    root->addSubview(clipping);
    auto spilling = box({60, 50, 20, 20}, Color::green());
    spilling->addSubview(box({10, 10, 40, 40}, Color::red()));
    root->addSubview(spilling);

    auto round = box({10, 100, 40, 40}, Color::blue());
    round->setCornerRadius(20);
    root->addSubview(round);
    auto bordered = box({60, 100, 40, 40}, Color::green());
    bordered->setBorderWidth(4);
    bordered->setBorderColor(Color::red());
    root->addSubview(bordered);

    // 40 x 10 turned a quarter about its centre (130, 120): it stands upright.
    auto turned = box({110, 115, 40, 10}, Color::blue());
    turned->setTransform(AffineTransform::rotation(M_PI / 2));
    root->addSubview(turned);

    // Content scrolled up 10 points: the child's top 10 points are out of sight.
    auto scrolled = box({160, 100, 30, 30}, Color::white());
    scrolled->setBounds({0, 10, 30, 30});
    scrolled->setClipsToBounds(true);
    scrolled->addSubview(box({0, 0, 30, 15}, Color::red()));
    root->addSubview(scrolled);

    auto image = ViewRenderer::image(*root, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 400);
    expectProbes(*image, {
        {"opaque colour", {20, 20}, kRed},
        {"half alpha over its own child", {45, 20}, {255, 128, 128, 255}},
        {"half alpha parent without the child", {55, 20}, {128, 255, 128, 255}},
        {"half-transparent colour", {80, 20}, {128, 128, 255, 255}},
        {"hidden", {110, 20}, kWhite},
        {"alpha 0", {140, 20}, kWhite},
        {"clipped child inside the parent", {25, 65}, kRed},
        {"clipped child outside the parent", {40, 75}, kWhite},
        {"unclipped child outside the parent", {90, 75}, kRed},
        {"rounded corner", {12, 102}, kWhite},
        {"rounded middle", {30, 120}, kBlue},
        {"border", {61, 120}, kRed},
        {"inside the border", {70, 120}, kGreen},
        {"turned view, upright part", {130, 103}, kBlue},
        {"turned view, where it lay", {112, 120}, kWhite},
        {"scrolled child", {175, 102}, kRed},
        {"below the scrolled child", {175, 108}, kWhite},
    });
}

TEST(ViewRendererTest, PicturesFillTheirFrameInTheirContentModeAndOrientation)
{
    // 20 x 10 pixels: red on the left half, blue on the right.
    RgbaBitmap bitmap;
    bitmap.width = 20;
    bitmap.height = 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool left = x < 10;
            bitmap.pixels.insert(bitmap.pixels.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    auto picture = Image::fromBitmap(bitmap);
    ASSERT_TRUE(picture);

    struct Case {
        const char* name;
        ImageOrientation orientation;
        ContentMode mode;
        Rect frame;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"stretched", ImageOrientation::Up, ContentMode::ScaleToFill, {10, 10, 80, 40},
         {{"left", {15, 15}, kRed}, {"right", {85, 45}, kBlue}, {"outside", {5, 30}, kWhite}}},
        {"turned half round", ImageOrientation::Down, ContentMode::ScaleToFill, {10, 10, 80, 40},
         {{"left", {15, 15}, kBlue}, {"right", {85, 45}, kRed}}},
        {"turned a quarter, fitted", ImageOrientation::Right, ContentMode::AspectFit, {10, 10, 80, 40},
         // Shown 10 x 20: red on top, blue below, fitted as 20 x 40 in the middle.
         {{"top", {50, 15}, kRed}, {"bottom", {50, 45}, kBlue}, {"beside", {20, 30}, kWhite}}},
        {"fitted with bands above and below", ImageOrientation::Up, ContentMode::AspectFit, {10, 10, 80, 60},
         {{"left", {15, 40}, kRed}, {"right", {85, 40}, kBlue}, {"band above", {50, 15}, kWhite},
          {"band below", {50, 65}, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = whiteRoot(100, 80);
        auto view = std::make_shared<ImageView>(c.frame);
        view->setImage(picture->withOrientation(c.orientation));
        view->setContentMode(c.mode);
        root->addSubview(view);
        auto image = ViewRenderer::image(*root, 1);
        ASSERT_TRUE(image);
        expectProbes(*image, c.probes);
    }
}

TEST(ViewRendererTest, LabelTextInksOnlyItsFrameWhereItsAlignmentPutsIt)
{
    const Rect frame{20, 20, 160, 40};
    struct Case {
        TextAlignment alignment;
        const char* name;
    };
    std::vector<Ink> inks;
    for (const auto& c : {Case{TextAlignment::Left, "left"}, Case{TextAlignment::Center, "centre"},
                          Case{TextAlignment::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        auto root = whiteRoot(200, 80);
        auto label = std::make_shared<Label>(frame);
        label->setText("霁川新闻");
        label->setFont(Font::system(17));
        label->setTextAlignment(c.alignment);
        root->addSubview(label);
        auto ink = inkOf(*ViewRenderer::image(*root, 2));
        ASSERT_TRUE(ink.any);
        EXPECT_GE(ink.minX, frame.minX());
        EXPECT_LE(ink.maxX, frame.maxX());
        // One line of 17-point text, in the middle of the frame's height.
        EXPECT_NEAR((ink.minY + ink.maxY) / 2, frame.midY(), 3);
        EXPECT_LT(ink.maxY - ink.minY, 20.4);
        inks.push_back(ink);
    }
    double width = inks[0].maxX - inks[0].minX;
    EXPECT_LT(inks[0].minX, frame.minX() + 3);
    EXPECT_NEAR(inks[1].minX, frame.midX() - width / 2, 3);
    EXPECT_GT(inks[2].maxX, frame.maxX() - 3);
}

TEST(ViewRendererTest, ALabelLowerThanItsLineShowsOnlyItsOwnHeight)
{
    // A one-point rule that holds a text, as a thread's title line does: the
    // text stays within the point and prints over nothing below or above it.
    auto root = whiteRoot(200, 80);
    auto rule = std::make_shared<Label>(Rect{20, 30, 160, 1});
    rule->setText("霁川地铁三号线今日开通");
    rule->setFont(Font::system(15));
    root->addSubview(rule);
    auto ink = inkOf(*ViewRenderer::image(*root, 2));
    ASSERT_TRUE(ink.any);
    EXPECT_GE(ink.minY, 30);
    EXPECT_LE(ink.maxY, 31);
}

TEST(ViewRendererTest, TheSelectedSegmentsTitleShowsWhatLiesBehindTheControl)
{
    // A white control on a coloured bar, as the mall search's goods and shops
    // switch: the selected title reads in the bar's colour, not white on white.
    auto root = box({0, 0, 200, 60}, Color::red());
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"商品", "店铺"});
    segments->setFrame({20, 15, 160, 30});
    segments->setTintColor(Color::white());
    segments->setSelectedSegmentIndex(0);
    root->addSubview(segments);
    auto image = ViewRenderer::image(*root, 2);
    ASSERT_TRUE(image);
    auto count = [&](const Rect& r, const Pixel& colour) {
        int n = 0;
        for (double y = r.y; y < r.maxY(); y += 0.5)
            for (double x = r.x; x < r.maxX(); x += 0.5)
                n += near(at(*image, x, y), colour, 40) ? 1 : 0;
        return n;
    };
    const Rect selected{22, 17, 76, 26}, other{102, 17, 76, 26};
    EXPECT_GT(count(selected, kWhite), 1000);      // the filled segment
    EXPECT_GT(count(selected, kRed), 30);          // its title, cut out of it
    EXPECT_GT(count(other, kWhite), 30);           // the other title in the tint
}

TEST(ViewRendererTest, TextKeepsToTheLinesAndWidthItWasMeasuredFor)
{
    const std::string text = "全长二十四公里，设站十八座，早六点至晚十一点运营，全线采用全自动运行系统。";
    auto root = whiteRoot(300, 200);

    // A one-line label narrower than its text ends in an ellipsis within its frame.
    auto single = std::make_shared<Label>(Rect{10, 10, 120, 20});
    single->setText(text);
    single->setFont(Font::system(13));
    root->addSubview(single);

    // A two-line label sized by its own measure draws exactly two lines in it.
    auto twoLines = std::make_shared<Label>(Rect{10, 50, 200, 0});
    twoLines->setText(text);
    twoLines->setFont(Font::system(13));
    twoLines->setNumberOfLines(2);
    Size measured = twoLines->sizeThatFits({200, 0});
    EXPECT_NEAR(measured.height, 2 * 13 * 1.2, 0.01);
    twoLines->setFrame({10, 50, 200, measured.height});

    auto singleImage = ViewRenderer::image(*single, 2);
    auto singleInk = inkOf(*singleImage);
    ASSERT_TRUE(singleInk.any);
    EXPECT_LE(singleInk.maxX, 120);

    auto twoImage = ViewRenderer::image(*twoLines, 2);
    auto twoInk = inkOf(*twoImage);
    ASSERT_TRUE(twoInk.any);
    // Ink in both line boxes of 15.6 points.
    EXPECT_LT(twoInk.minY, 5);
    EXPECT_GT(twoInk.maxY, 15.6 + 8);
    EXPECT_LE(twoInk.maxX, 200);
}

namespace {

// The pixels of a view drawn at one point a pixel, those within `part` when given.
std::vector<Image::Pixel> pixelsOfInput(View& view, std::optional<Rect> part = std::nullopt)
{
    auto image = ViewRenderer::image(view, 1);
    std::vector<Image::Pixel> pixels;
    for (int y = 0; image && y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (!part || part->contains({x + 0.5, y + 0.5}))
                pixels.push_back(image->pixelAt(x, y));
    return pixels;
}

} // namespace

TEST(ViewRendererTest, AnInputBeingEditedShowsTheEndOfALongTextAndOtherwiseItsStart)
{
    // Two long texts that differ only in their first character, each far
    // wider than its input, and two last characters.
    const std::string body = [] {
        std::string b;
        for (int i = 0; i < 40; ++i)
            b += "文";
        return b;
    }();
    const std::string startA = "甲" + body, startB = "乙" + body;

    struct Input {
        std::shared_ptr<View> drawn;  // what the picture is taken of
        std::shared_ptr<View> editor; // the view that takes the keys
        std::function<void(const std::string&)> setText;
        Rect beside; // a part of the picture left of the text, where none of it may land
    };
    struct Case {
        const char* name;
        std::function<Input()> make;
    } cases[] = {
        {"text field", [] {
             auto field = std::make_shared<TextField>(Rect{0, 0, 200, 30});
             field->setBorderStyle(TextBorderStyle::RoundedRect); // the text 7 points in
             return Input{field, field, [field](const std::string& t) { field->setText(t); }, {0, 0, 7, 30}};
         }},
        {"search bar", [] {
             auto bar = std::make_shared<SearchBar>(Rect{0, 0, 320, 44}); // the text after the lens
             return Input{bar, bar, [bar](const std::string& t) { bar->setText(t); }, {0, 0, 34, 44}};
         }},
        {"alert's field", [] {
             auto alert = std::make_shared<AlertView>("修改昵称", "");
             alert->setAlertViewStyle(AlertViewStyle::PlainTextInput);
             auto field = alert->textFieldAtIndex(0);
             // The field 16 points into the alert's 270, its text 4 more.
             const Rect screen = alert->bounds();
             return Input{alert, field, [field](const std::string& t) { field->setText(t); },
                          {0, 0, screen.midX() - 135 + 20, screen.height}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input input = c.make();
        // The long start set, then the last character typed, as a person does;
        // or the whole text set on an input nobody edits.
        auto drawn = [&](const std::string& start, const std::string& last, bool editing,
                         std::optional<Rect> part = std::nullopt) {
            if (editing) {
                input.setText(start);
                EXPECT_TRUE(input.editor->becomeFirstResponder());
                dynamic_cast<TextInput&>(*input.editor).insertText(last);
            } else {
                input.editor->resignFirstResponder();
                input.setText(start + last);
            }
            auto pixels = pixelsOfInput(*input.drawn, part);
            input.editor->resignFirstResponder();
            return pixels;
        };
        // While editing, the character just typed shows and the start has slid out of sight.
        EXPECT_NE(drawn(startA, "东", true), drawn(startA, "西", true));
        EXPECT_EQ(drawn(startA, "东", true), drawn(startB, "东", true));
        EXPECT_EQ(drawn(startA, "东", true, input.beside), drawn("", "", true, input.beside));
        // Of a text that holds a line break, the paragraph being typed shows, not the one before it.
        EXPECT_NE(drawn("甲\n", "东", true), drawn("甲\n", "西", true));
        EXPECT_EQ(drawn("甲\n", "东", true), drawn("乙\n", "东", true));
        // Otherwise the start shows and the end is cut off.
        EXPECT_NE(drawn(startA, "东", false), drawn(startB, "东", false));
        EXPECT_EQ(drawn(startA, "东", false), drawn(startA, "西", false));
    }
}

TEST(ViewRendererTest, ABoxOfSeveralLinesBeingEditedShowsTheLineBeingTypedAndOtherwiseItsTop)
{
    // Two texts of five lines or so that differ only in their first character,
    // in a box that shows two, and two last characters.
    std::string body;
    for (int i = 0; i < 50; ++i)
        body += "文";
    const std::string startA = "甲" + body, startB = "乙" + body;
    auto box = std::make_shared<TextView>(Rect{0, 0, 200, 60});
    box->setFont(Font::system(16));

    // The start set, then the last characters typed, as a person does; or the
    // whole text set on a box nobody edits. Drawn after the layout pass that
    // comes before every picture of the screen.
    auto drawn = [&](const std::string& start, const std::string& last, bool editing,
                     std::optional<Rect> part = std::nullopt) {
        if (editing) {
            box->setText(start);
            EXPECT_TRUE(box->becomeFirstResponder());
            if (!last.empty())
                box->insertText(last);
        } else {
            box->resignFirstResponder();
            box->setText(start + last);
        }
        box->layoutIfNeeded();
        auto pixels = pixelsOfInput(*box, part);
        box->resignFirstResponder();
        return pixels;
    };
    // While editing, the character just typed shows and the first line has scrolled out of sight.
    EXPECT_NE(drawn(startA, "东", true), drawn(startA, "西", true));
    EXPECT_EQ(drawn(startA, "东", true), drawn(startB, "东", true));
    // A line break typed at the end scrolls on to the new, empty line and its caret.
    EXPECT_NE(drawn(startA + "东", "\n", true), drawn(startA + "东", "", true));
    // A short text stays where it stands, with a caret after it that a box nobody edits lacks.
    const Rect beforeCaret{0, 0, 5 + 16, 60};
    EXPECT_EQ(drawn("短", "", true, beforeCaret), drawn("短", "", false, beforeCaret));
    EXPECT_NE(drawn("短", "", true), drawn("短", "", false));
    EXPECT_NE(drawn("", "", true), drawn("", "", false));
    // Otherwise, also after editing scrolled it, the top shows and the end is cut off.
    EXPECT_NE(drawn(startA, "东", false), drawn(startB, "东", false));
    EXPECT_EQ(drawn(startA, "东", false), drawn(startA, "西", false));
}

TEST(ViewRendererTest, AttributedRunsKeepTheirColours)
{
    // "原价" in black, then "¥99" in red.
    AttributedString text("原价¥99");
    text.setColor(Color::red(), {2, 3});
    auto label = std::make_shared<Label>(Rect{0, 0, 120, 30});
    label->setAttributedText(text);
    label->setFont(Font::system(20));
    auto image = ViewRenderer::image(*label, 2);
    ASSERT_TRUE(image);
    int blackInk = 0, redInk = 0, redOnTheLeft = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            Pixel p = image->pixelAt(x, y);
            if (p.alpha < 200)
                continue;
            bool red = p.red > 200 && p.green < 80;
            blackInk += p.red < 60 && p.green < 60;
            redInk += red;
            redOnTheLeft += red && x < 2 * 40;
        }
    EXPECT_GT(blackInk, 20);
    EXPECT_GT(redInk, 20);
    EXPECT_EQ(redOnTheLeft, 0);
}

TEST(ViewRendererTest, AScrolledTableDrawsItsRowsWhereTheyNowLie)
{
    struct Colours : TableViewDataSource, TableViewDelegate {
        int numberOfRowsInSection(TableView&, int) override { return 30; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override
        {
            auto cell = table.dequeueReusableCell("Row");
            if (!cell)
                cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Row");
            // Row n is a shade of grey that encodes n.
            cell->setBackgroundColor(Color::rgb255(ip.row * 8, ip.row * 8, ip.row * 8));
            return cell;
        }
        double heightForRowAtIndexPath(TableView&, const IndexPath&) override { return 40; }
    };
    auto rows = std::make_shared<Colours>();
    auto root = whiteRoot(100, 300);
    auto table = std::make_shared<TableView>(Rect{0, 50, 100, 200});
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setDataSource(rows);
    table->setDelegate(rows);
    root->addSubview(table);
    table->reloadData();
    table->setContentOffset({0, 100});
    root->layoutIfNeeded();

    auto image = ViewRenderer::image(*root, 1);
    ASSERT_TRUE(image);
    // Row 2 (80 to 120) has 20 points left in sight at the table's top.
    auto grey = [](int row) { return Pixel{std::uint8_t(row * 8), std::uint8_t(row * 8), std::uint8_t(row * 8), 255}; };
    expectProbes(*image, {
        {"above the table", {50, 45}, kWhite},
        {"row 2 at the top", {50, 55}, grey(2)},
        {"row 3 below it", {50, 75}, grey(3)},
        {"row 7 at the foot", {50, 245}, grey(7)},
        {"below the table", {50, 255}, kWhite},
    });
}

TEST(ViewRendererTest, TheScreenShowsAlertsAndTheKeyboardOverTheWindows)
{
    auto screen = std::make_shared<ViewController>();
    auto window = std::make_shared<Window>(Device::screenBounds());
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    screen->view()->setBackgroundColor(Color::green());
    auto field = std::make_shared<TextField>(Rect{10, 100, 200, 30});
    screen->view()->addSubview(field);

    Size size = Device::screenSize();
    auto plain = ViewRenderer::screen(1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelWidth(), static_cast<int>(size.width));
    EXPECT_TRUE(near(at(*plain, 5, size.height - 5), kGreen));

    field->becomeFirstResponder();
    auto alert = std::make_shared<AlertView>("标题", "内容", std::weak_ptr<AlertViewDelegate>{}, "取消",
                                             std::vector<std::string>{"确定"});
    alert->show();
    auto shot = ViewRenderer::screen(2);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), static_cast<int>(size.width * 2));
    // The dimmed screen around the box, the box over the middle, the keyboard's
    // keys, grey, at the foot (dimmed too: the alert lies over it).
    Pixel dimmed = at(*shot, 5, 40);
    EXPECT_TRUE(near(dimmed, {0, 153, 0, 255}, 4)) << describe(dimmed);
    Pixel middle = at(*shot, size.width / 2 - 120, size.height / 2);
    EXPECT_GT(middle.red, 200);
    EXPECT_GT(middle.blue, 200);
    Pixel keyboard = at(*shot, 1, size.height - 3);
    EXPECT_LT(std::abs(keyboard.red - keyboard.blue), 20);
    EXPECT_LT(keyboard.green, 153);

    alert->dismissWithClickedButtonIndex(0, false);
    field->resignFirstResponder();
    auto toast = Hud::showHUDAddedTo(screen->view(), false);
    toast->setMode(HudMode::Text);
    toast->setLabelText("已收藏");
    window->layoutIfNeeded();
    auto withToast = ViewRenderer::screen(1);
    Pixel box = at(*withToast, size.width / 2, size.height / 2 - 12);
    EXPECT_LT(box.green, 80) << "the toast's dark box: " << describe(box);
    EXPECT_TRUE(near(at(*withToast, 5, size.height - 5), kGreen));
}

TEST(ViewRendererTest, ControlsDrawTheirState)
{
    auto root = whiteRoot(300, 200);
    auto on = std::make_shared<Switch>(Rect{10, 10, 0, 0});
    on->setOn(true);
    on->setOnTintColor(Color::green());
    auto off = std::make_shared<Switch>(Rect{80, 10, 0, 0});
    off->setOnTintColor(Color::green());
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"甲", "乙"});
    segments->setFrame({150, 10, 100, 30});
    segments->setTintColor(Color::blue());
    segments->setSelectedSegmentIndex(1);
    auto dots = std::make_shared<PageControl>(Rect{10, 60, 100, 20});
    dots->setNumberOfPages(3);
    dots->setCurrentPage(1);
    dots->setPageIndicatorTintColor(Color::green());
    dots->setCurrentPageIndicatorTintColor(Color::red());
    auto empty = std::make_shared<TextField>(Rect{10, 100, 200, 30});
    empty->setPlaceholder("请输入用户名");
    auto filled = std::make_shared<TextField>(Rect{10, 150, 200, 30});
    filled->setText("13800138000");
    for (const auto& v : std::vector<std::shared_ptr<View>>{on, off, segments, dots, empty, filled})
        root->addSubview(v);

    auto image = ViewRenderer::image(*root, 2);
    ASSERT_TRUE(image);
    expectProbes(*image, {
        {"switch on: its track", {20, 25}, kGreen},
        {"switch off: a white track", {115, 25}, kWhite},
        {"selected segment", {230, 14}, kBlue},
        {"other segment", {165, 14}, kWhite},
        {"current page", {60, 70}, kRed},
        {"other page", {44, 70}, kGreen},
    });

    // The placeholder in grey, typed text in black.
    auto darkest = [&](const Rect& r) {
        int dark = 255;
        for (double y = r.y; y < r.maxY(); y += 0.5)
            for (double x = r.x; x < r.maxX(); x += 0.5)
                dark = std::min(dark, int(at(*image, x, y).green));
        return dark;
    };
    int placeholder = darkest({10, 100, 200, 30});
    EXPECT_GT(placeholder, 100);
    EXPECT_LT(placeholder, 230);
    EXPECT_LT(darkest({10, 150, 200, 30}), 60);
}
