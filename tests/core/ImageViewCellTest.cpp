/*
 * Checks that ImageViewCell insets its image view by column in a three-column grid, and that a
 * cell made from a frame alone has no image view.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/ImageViewCell.h"
#include "platform/ui/ImageView.h"

using namespace platform;

TEST(ImageViewCellTest, InsetsThePictureByColumn)
{
    struct Case {
        int column;
        Rect expected;
    } cases[] = {{0, {8, 8, 88, 142}}, {1, {4, 8, 92, 142}}, {2, {4, 8, 88, 142}}};
    for (const auto& c : cases) {
        ImageViewCell cell("cell");
        cell.setFrame({0, 0, 100, 150});
        cell.columnCount = 3;
        cell.indexPath = {0, c.column};
        cell.relayoutViews();
        EXPECT_EQ(cell.imageView()->frame(), c.expected) << "column " << c.column;
    }
    ImageViewCell bare(Rect{0, 0, 100, 150});
    bare.relayoutViews();
    EXPECT_FALSE(bare.imageView());
}
