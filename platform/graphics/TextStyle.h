#pragma once

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextAlignment.h"

namespace platform {

// How ImageContext::drawText sets a text into its rectangle: lines broken at
// the rectangle's width as TextMeasure breaks them, as many as fit its height
// (at least one) and at most `numberOfLines` (0: no limit), the last one
// shortened with an ellipsis where the line break mode truncates and text is left over.
struct TextStyle {
    Font font = Font::system(17);
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;
    LineBreakMode lineBreak = LineBreakMode::TruncateTail;
    int numberOfLines = 0;
    // The lines in the middle of the rectangle's height, as labels show them; else from its top.
    bool centeredVertically = false;
    // How the glyphs meet what is drawn already (DestinationOut cuts them out of it).
    BlendMode blend = BlendMode::Normal;
};

} // namespace platform
