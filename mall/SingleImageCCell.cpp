/*
 * Adds the cell's one picture button, unframed, for subclasses to size and fill.
 */
#include "mall/SingleImageCCell.h"

#include "platform/ui/Button.h"

void SingleImageCCell::configureSubviews()
{
    imageButton = std::make_shared<platform::Button>();
    contentView()->addSubview(imageButton);
}
