#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"

using namespace platform;

TEST(TextMeasureTest, OneLineIsTheFontsLineHeightAndShorterThanTwo)
{
    Font font = Font::system(15);
    auto one = TextMeasure::measure("今天的新闻", font, 300);
    EXPECT_EQ(one.lines, 1);
    EXPECT_DOUBLE_EQ(one.size.height, 18.0);

    auto two = TextMeasure::measure("今天的新闻\n明天的新闻", font, 300);
    EXPECT_EQ(two.lines, 2);
    EXPECT_DOUBLE_EQ(two.size.height, 36.0);
    EXPECT_LT(one.size.height, two.size.height);

    auto spaced = TextMeasure::measure("今天的新闻\n明天的新闻", font, 300, 5);
    EXPECT_DOUBLE_EQ(spaced.size.height, 41.0); // spacing only between lines
}

TEST(TextMeasureTest, WidthsArePositiveStableAndWrapWithinTheLimit)
{
    struct Case {
        const char* text;
    } cases[] = {{"Quelmora news"}, {"宁波日报"}, {"混合 mixed 文本 123"}};
    for (const auto& c : cases) {
        Size first = TextMeasure::size(c.text, Font::system(14));
        Size again = TextMeasure::size(c.text, Font::system(14));
        EXPECT_GT(first.width, 0) << c.text;
        EXPECT_EQ(first, again) << c.text;
        EXPECT_GT(TextMeasure::size(c.text, Font::system(28)).width, first.width) << c.text;
    }
    // A CJK character is wider than a Latin letter at the same size.
    EXPECT_GT(TextMeasure::size("报", Font::system(14)).width, TextMeasure::size("i", Font::system(14)).width);

    // Narrowing the width wraps CJK text (no spaces) by character, never wider than the limit.
    std::string longText = "这是一段很长的中文文本用来测试自动换行是否正确工作";
    auto wrapped = TextMeasure::measure(longText, Font::system(15), 100);
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_LE(wrapped.size.width, 100.0);
    EXPECT_DOUBLE_EQ(wrapped.size.height, wrapped.lines * 18.0);
    EXPECT_EQ(TextMeasure::measure(longText, Font::system(15), 100, 0, 2).lines, 2);
    EXPECT_EQ(TextMeasure::size("", Font::system(15)), Size{});
}

TEST(TextMeasureTest, AttributedRunsTakeTheirFontAndLineSpacing)
{
    AttributedString text("价格 ¥12.50\n原价");
    auto base = TextMeasure::measure(text, Font::system(12));
    EXPECT_DOUBLE_EQ(base.size.height, 2 * 12 * 1.2);

    text.setFont(Font::system(20), {0, 2}); // the first line holds a 20-pt run
    text.setLineSpacing(4, {0, text.length()});
    auto styled = TextMeasure::measure(text, Font::system(12));
    EXPECT_DOUBLE_EQ(styled.size.height, 20 * 1.2 + 4 + 12 * 1.2);
    EXPECT_GT(styled.size.width, base.size.width);
}

TEST(TextMeasureTest, EveryVisibleCharacterLeavesInkWhereTheFontDrawsItEmptyOrLacksIt)
{
    // The platform font claims ℃, ℉, Å, ǎ and Ⅴ but draws them as nothing, and
    // has no emoji at all; each is drawn by a font that has it, in plain and in
    // attributed text alike.
    auto inkOf = [](const auto& text) {
        ImageContext context({80, 40}, 1);
        TextStyle style;
        style.font = Font::system(30);
        context.drawText(text, {0, 0, 80, 40}, style);
        auto image = context.makeImage();
        int ink = 0;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x)
                ink += image->pixelAt(x, y).alpha > 100;
        return ink;
    };
    for (const char* character : {"℃", "℉", "Å", "ǎ", "Ⅴ", "🎉"}) {
        SCOPED_TRACE(character);
        EXPECT_GT(inkOf(std::string(character)), 20);
        AttributedString attributed(character);
        attributed.setFont(Font::boldSystem(30), {0, attributed.length()});
        EXPECT_GT(inkOf(attributed), 20);
    }
    // Blanks stay blank.
    EXPECT_EQ(inkOf(std::string("\u3000 \u00a0")), 0);
}

TEST(TextMeasureTest, AnEmojiSequenceDrawsAsOneGlyphAsWideAsOneEmoji)
{
    // A skin tone, a flag's two letters and a family joined with U+200D each
    // make one picture: as wide as a single emoji, no wider in ink, in colour
    // where the picture has colour (the family is drawn in greys), and on a
    // line as tall as one of text, in measure and drawing alike.
    const Font font = Font::system(30);
    const double emoji = TextMeasure::size("😀", font).width;
    const double line = TextMeasure::size("好", font).height;
    struct Case {
        const char* sequence;
        bool inColour;
    } cases[] = {{"👍🏽", true}, {"🇨🇳", true}, {"👨‍👩‍👧", false}};
    for (const auto& [sequence, inColour] : cases) {
        SCOPED_TRACE(sequence);
        EXPECT_EQ(TextMeasure::size(sequence, font).width, emoji);
        EXPECT_EQ(TextMeasure::size(std::string("好") + sequence, font).height, line);

        ImageContext context({100, 40}, 1);
        TextStyle style;
        style.font = font;
        context.drawText(sequence, {0, 0, 100, 40}, style);
        auto image = context.makeImage();
        int coloured = 0;
        int inkRight = 0;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x) {
                const auto p = image->pixelAt(x, y);
                if (p.alpha <= 100)
                    continue;
                inkRight = std::max(inkRight, x + 1);
                coloured += std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue}) > 60;
            }
        if (inColour)
            EXPECT_GT(coloured, 100);
        EXPECT_GT(inkRight, emoji / 2);
        EXPECT_LE(inkRight, emoji + 1);
    }
}
