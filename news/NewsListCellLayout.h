#pragma once

#include "platform/ui/LayoutBundle.h"

// The bundle layout "NewsListCell": one NewsListCell per row style, in the order
// of NewsListCell::Variant, each drawn for the screen's width and reused under
// its own identifier. The parts a style does not use are absent from it.
//
// The live row and the vote banner row show no bottom line: their anchor sits at
// the left edge of a container that clips, so the line built beside it lies
// outside the row.
class NewsListCellLayout {
public:
    static constexpr const char* kName = "NewsListCell";

    // Adds the layout to the bundle once; later calls do nothing.
    static void registerLayout();
    // The eight cells, not yet woken.
    static platform::LayoutBundle::Objects build();
};
