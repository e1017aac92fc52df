/*
 * Builds styled labels for code-built cell layouts; the returned label is already a subview of the
 * parent, so callers keep it only to set its text.
 */
#include "core/CellParts.h"

#include "platform/ui/Label.h"

std::shared_ptr<platform::Label> CellParts::addLabel(platform::View& parent, const platform::Rect& frame,
                                                     double fontSize, const platform::Color& color, int lines)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(platform::Font::system(fontSize));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    parent.addSubview(label);
    return label;
}
