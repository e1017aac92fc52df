#pragma once

#include <memory>

namespace platform {

class Image;
class ImageContext;
class View;

// Draws views into bitmaps with cairo and pango, as the phone composes its
// layers. For each view, back to front: its layer (background colour with its
// alpha, rounded by the corner radius, and the layer's contents image), the
// view's own drawing (View::draw), its subviews in order, then its border on
// top; all of it through the view's alpha. Hidden views and views of alpha 0
// are left out, `clipsToBounds` clips the subviews (rounded by the corner
// radius), a bounds origin (a scroll offset) moves the content, and what lies
// wholly outside the part that can still be seen is not drawn at all.
//
// Layout is not run here: callers lay out first where they need it (the
// screen picture lays out its windows, as the screen dump does).
class ViewRenderer {
public:
    // `view` and its subviews with its bounds' top-left at the context's
    // origin; its own position and transform are not applied, its alpha is.
    static void render(View& view, ImageContext& context);
    // A picture of `view`'s bounds at `scale` pixels a point.
    static std::shared_ptr<Image> image(View& view, double scale);
    // The whole screen at `scale`: the shown windows from the lowest level up,
    // the keyboard when it is up, then the alerts and action sheets in the order
    // they were shown. Nothing when the bitmap would be too large.
    static std::shared_ptr<Image> screen(double scale);
};

} // namespace platform
