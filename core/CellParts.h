#pragma once

#include <memory>

#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"

namespace platform {
class Label;
class View;
} // namespace platform

// The parts that the code-built layouts of cells and rows put on their views.
class CellParts {
public:
    // A label of the system font in `fontSize` and `color`, on at most
    // `lines` lines (0: as many as it needs), added to `parent`.
    static std::shared_ptr<platform::Label> addLabel(platform::View& parent, const platform::Rect& frame,
                                                     double fontSize, const platform::Color& color, int lines = 1);
};
