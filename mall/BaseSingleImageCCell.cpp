/*
 * Runs the base cell's wake-up, then the configureSubviews hook.
 */
#include "mall/BaseSingleImageCCell.h"

void BaseSingleImageCCell::awakeFromNib()
{
    platform::CollectionViewCell::awakeFromNib();
    configureSubviews();
}
