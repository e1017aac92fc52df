/*
 * Checks LongTextLayout against measuring and drawing the whole text at once. Laying out and
 * drawing paragraph by paragraph must give the same height as TextMeasure on the whole string and
 * the same PNG bytes as ImageContext::drawText. A second test feeds one paragraph over three times
 * kPieceBytes with blanks only near its start, so it is split into pieces, and bounds the height
 * to show that no character is dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/LongTextLayout.h"
#include "platform/graphics/TextMeasure.h"

using namespace platform;

TEST(LongTextLayoutTest, ParagraphsBrokenOneByOneFallAsTheWholeTextBrokenAtOnce)
{
    std::string long_paragraphs;
    // An extra newline before every third paragraph gives empty paragraphs among ones that wrap at
    // width 200.
    for (int i = 0; i < 12; ++i)
        long_paragraphs += std::string(i % 3 == 0 ? "\n" : "") + "第" + std::to_string(i) + "段 Line 3 opens today, 霁川地铁三号线今日开通试运营。\n";
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"one line", "今天的新闻"},
        {"empty paragraphs between and at the end", "今天\n\n\n明天\n"},
        {"a break of two characters", "第一行\r\n第二行"},
        {"paragraphs that wrap", long_paragraphs},
    };
    const Font font = Font::system(14);
    const double width = 200;
    TextStyle style;
    style.font = font;
    style.numberOfLines = 0;
    style.lineBreak = LineBreakMode::WordWrap;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LongTextLayout layout(c.text, font, width);
        const Size whole = TextMeasure::size(c.text, font, width);
        EXPECT_DOUBLE_EQ(layout.height(), whole.height);

        // Drawn whole, each way: the same pixels.
        const Size canvas{width, whole.height + 10};
        // Both canvases share size and scale, and both draw from y 5, so any difference in the PNG
        // bytes comes from the layout.
        ImageContext atOnce(canvas, 2);
        atOnce.drawText(c.text, {0, 5, width, whole.height}, style);
        ImageContext inPieces(canvas, 2);
        // The range from 0 to the full height asks for every line.
        layout.draw(inPieces, {0, 5}, 0, layout.height(), style);
        EXPECT_EQ(atOnce.makeImage()->pngData(), inPieces.makeImage()->pngData());
    }
}

TEST(LongTextLayoutTest, AParagraphLongerThanAPieceIsBrokenWithoutLosingACharacter)
{
    // Blanks only near the start, so the later pieces end between characters.
    std::string paragraph = "霁川 地铁";
    // Grows by whole phrases until the paragraph spans at least three pieces.
    while (paragraph.size() < 3 * LongTextLayout::kPieceBytes)
        paragraph += "三号线今日开通试运营";
    const Font font = Font::system(14);
    LongTextLayout layout(paragraph, font, 300);
    // Every character drawn once: as tall as the text broken whole, give or
    // take the two lines the pieces may start anew.
    const double whole = TextMeasure::size(paragraph, font, 300).height;
    EXPECT_GE(layout.height(), whole);
    // font.size * 1.2 is taken as one line's height, and two such lines are allowed above the
    // whole-text height.
    EXPECT_LE(layout.height(), whole + 2 * font.size * 1.2);
}
