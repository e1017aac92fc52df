#pragma once

#include <cmath>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewRenderer.h"

namespace label_drawing {

// Whether a one-line label draws its whole text within its width, judged from
// its pixels: the label as it draws itself must match, pixel for pixel, its
// text drawn whole (in the font the label chose) with room to spare, where the
// label's alignment puts it; and that whole drawing must leave no ink outside
// the label's width (give or take a pixel). A tail cut with "…" fails the
// first, a text that overhangs its label the second.
inline ::testing::AssertionResult drawsItsWholeText(platform::Label& label)
{
    constexpr double kScale = 2;
    constexpr double kRoom = 500; // points on either side of the label in the whole drawing
    const platform::Rect bounds = label.bounds();
    const platform::Font font = label.displayedFont();
    std::ostringstream what;
    what << '"' << label.text() << "\" in " << bounds.width << " points, drawn at " << font.size << " pt, "
         << platform::TextMeasure::size(label.text(), font).width << " points wide: ";

    auto drawn = platform::ViewRenderer::image(label, kScale);
    platform::ImageContext context({bounds.width + 2 * kRoom, bounds.height}, kScale);
    platform::TextStyle style;
    style.font = font;
    style.color = label.textColor();
    style.alignment = label.textAlignment();
    style.numberOfLines = 1;
    style.centeredVertically = true;
    // The same place for the text as in the label: the wider rectangle keeps
    // the edge (or the middle) that the alignment measures from.
    platform::Rect wide{kRoom, 0, bounds.width + kRoom, bounds.height};
    if (style.alignment == platform::TextAlignment::Right)
        wide = {0, 0, bounds.width + kRoom, bounds.height};
    else if (style.alignment == platform::TextAlignment::Center)
        wide = {0, 0, bounds.width + 2 * kRoom, bounds.height};
    context.drawText(label.text(), wide, style);
    auto whole = context.makeImage();
    if (!drawn || !whole)
        return ::testing::AssertionFailure() << what.str() << "nothing drawn";

    const int offset = static_cast<int>(kRoom * kScale);
    const int inside = static_cast<int>(std::floor(bounds.width * kScale)); // whole pixels of the label
    // Anti-aliasing may reach a pixel past a glyph's box, and glyphs are placed
    // at whole units: one pixel around the label is still its own.
    const int outside = offset + static_cast<int>(std::ceil(bounds.width * kScale)) + 1;
    int ink = 0;
    for (int y = 0; y < whole->pixelHeight(); ++y) {
        for (int x = 0; x < whole->pixelWidth(); ++x) {
            const auto w = whole->pixelAt(x, y);
            if ((x < offset - 1 || x >= outside) && w.alpha > 40)
                return ::testing::AssertionFailure()
                       << what.str() << "the whole text inks x " << (x - offset) / kScale << ", outside the label";
            if (x < offset || x - offset >= inside || y >= drawn->pixelHeight())
                continue;
            const auto d = drawn->pixelAt(x - offset, y);
            ink += d.alpha > 40;
            if (std::abs(d.alpha - w.alpha) > 2 || std::abs(d.red - w.red) > 2 || std::abs(d.green - w.green) > 2 ||
                std::abs(d.blue - w.blue) > 2)
                return ::testing::AssertionFailure() << what.str() << "the label draws other than its whole text at ("
                                                     << (x - offset) / kScale << ", " << y / kScale << ")";
        }
    }
    if (ink == 0)
        return ::testing::AssertionFailure() << what.str() << "the label draws nothing";
    return ::testing::AssertionSuccess() << what.str() << "drawn whole";
}

} // namespace label_drawing
