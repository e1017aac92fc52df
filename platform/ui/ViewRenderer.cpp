#include "platform/ui/ViewRenderer.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/OverlayStack.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

Rect intersection(const Rect& a, const Rect& b)
{
    double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

// The layer's contents image, its `contentsRect` (in unit coordinates of the
// image) stretched over the bounds.
void drawContents(const View& view, ImageContext& context, const Rect& bounds)
{
    const Rect& unit = view.contentsRect();
    if (unit.isEmpty())
        return;
    Rect whole{bounds.x - unit.x / unit.width * bounds.width, bounds.y - unit.y / unit.height * bounds.height,
               bounds.width / unit.width, bounds.height / unit.height};
    context.saveState();
    context.clipToRect(bounds);
    context.drawImage(*view.layerContents(), whole);
    context.restoreState();
}

void drawContent(View& view, ImageContext& context);

// Draws `view` where it lies in its superview, whose bounds' coordinates the context has.
void drawPlaced(View& view, ImageContext& context)
{
    if (!view.isVisible())
        return;
    Point center = view.center();
    const Rect& b = view.bounds();
    context.saveState();
    context.concat(AffineTransform::translation(center.x, center.y));
    if (!view.transform().isIdentity())
        context.concat(view.transform());
    context.concat(AffineTransform::translation(-b.width / 2 - b.x, -b.height / 2 - b.y));
    drawContent(view, context);
    context.restoreState();
}

// Draws `view` in the coordinates of its bounds: the context is already moved there.
void drawContent(View& view, ImageContext& context)
{
    const Rect bounds = view.bounds();
    Rect visible = intersection(context.clipBounds(), bounds);
    bool clips = view.clipsToBounds();
    // A clipping view wholly out of sight hides its subviews too; one that does
    // not clip may still have subviews in sight.
    if (clips && visible.isEmpty())
        return;
    bool layer = view.alpha() < 1;
    if (layer)
        context.beginTransparencyLayer(view.alpha());
    double radius = view.cornerRadius();
    if (!visible.isEmpty()) {
        if (const Color& bg = view.backgroundColor(); !bg.isClear()) {
            if (radius > 0)
                context.fillRoundedRect(bounds, radius, bg);
            else
                context.fill(bounds, bg);
        }
    }
    if (clips) {
        if (radius > 0)
            context.clipToRoundedRect(bounds, radius);
        else
            context.clipToRect(bounds);
    }
    if (!visible.isEmpty()) {
        if (view.layerContents())
            drawContents(view, context, bounds);
        view.draw(context, visible);
    }
    // A copy: a view's own drawing may change its subviews, and the list must not move under the loop.
    std::vector<std::shared_ptr<View>> subviews = view.subviews();
    for (const auto& sub : subviews)
        drawPlaced(*sub, context);
    if (view.borderWidth() > 0 && !visible.isEmpty()) {
        // The border lies inside the bounds, over the subviews.
        double w = view.borderWidth();
        context.strokeRoundedRect(bounds.insetBy(w / 2, w / 2), std::max(0.0, radius - w / 2), w, view.borderColor());
    }
    if (layer)
        context.endTransparencyLayer();
}

} // namespace

void ViewRenderer::render(View& view, ImageContext& context)
{
    if (!view.isVisible())
        return;
    const Rect& b = view.bounds();
    context.saveState();
    context.concat(AffineTransform::translation(-b.x, -b.y));
    drawContent(view, context);
    context.restoreState();
}

std::shared_ptr<Image> ViewRenderer::image(View& view, double scale)
{
    ImageContext context(view.bounds().size(), scale);
    render(view, context);
    return context.makeImage();
}

std::shared_ptr<Image> ViewRenderer::screen(double scale)
{
    Rect screen = Device::screenBounds();
    ImageContext context(screen.size(), scale);
    // The glass of the phone where no window covers it.
    context.fill(screen, Color::black());
    for (const auto& window : Application::shared().shownWindows()) {
        window->layoutIfNeeded();
        drawPlaced(*window, context);
    }
    if (Keyboard::isVisible())
        Keyboard::draw(context);
    // A copy: the overlays' drawing must not be disturbed by one going away.
    std::vector<std::shared_ptr<View>> overlays = OverlayStack::all();
    for (const auto& overlay : overlays) {
        overlay->layoutIfNeeded();
        drawPlaced(*overlay, context);
    }
    return context.makeImage();
}

} // namespace platform
