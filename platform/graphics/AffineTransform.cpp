/*
 * Builds rotations, and composes, inverts and applies the row-vector transforms from the header;
 * rotated, scaled and translated are built on concat.
 */
#include "platform/graphics/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

AffineTransform AffineTransform::rotation(double radians)
{
    double cs = std::cos(radians), sn = std::sin(radians);
    // Snap the values that should be exact, so that quarter turns compare equal.
    auto snap = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
    return {snap(cs), snap(sn), snap(-sn), snap(cs), 0, 0};
}

// Multiplies this matrix by `o`, so a point goes through this transform first: translation(1, 0)
// concat scale(2, 2) maps (0, 0) to (2, 0).
AffineTransform AffineTransform::concat(const AffineTransform& o) const
{
    return {a * o.a + b * o.c,         a * o.b + b * o.d,         c * o.a + d * o.c,
            c * o.b + d * o.d,         tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::inverted() const
{
    double det = a * d - b * c;
    // A singular transform, such as scale(0, 1), has no inverse and comes back unchanged.
    if (det == 0)
        return *this;
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // All four corners are mapped because a rotation or skew can carry any of them to an extreme.
    Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                  apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace platform
