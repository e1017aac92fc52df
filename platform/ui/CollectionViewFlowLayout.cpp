/*
 * Computes every header, item and footer frame of a collection in one pass over its data source
 * and delegate, then answers frame and hit queries from the stored result. prepare must run before
 * the queries; until then, or with no data source, there are no sections and each query gives
 * nothing or 0. Sections stack with no gap between them, and each records its top and bottom so
 * that itemsInRect can skip whole sections.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"

namespace platform {

namespace {
// Widths that add up to the available width within rounding still fit.
constexpr double kFitTolerance = 1e-6;

double nonNegative(double v) { return v >= 0 ? v : 0; } // also turns a NaN into 0
} // namespace

void CollectionViewFlowLayout::prepare(CollectionView& cv)
{
    auto ds = cv.dataSource();
    auto dg = cv.delegate();
    const double width = cv.bounds().width;
    // Without a data source the count is 0, so the loop below never reaches the data source
    // through a null pointer; a negative count counts as none.
    int count = ds ? std::max(0, ds->numberOfSectionsInCollectionView(cv)) : 0;
    std::vector<Section> sections(static_cast<std::size_t>(count));
    double y = 0;
    for (int s = 0; s < count; ++s) {
        auto& sec = sections[static_cast<std::size_t>(s)];
        sec.top = y;
        Size header = dg ? dg->referenceSizeForHeaderInSection(cv, *this, s) : headerReferenceSize;
        sec.header = {0, y, width, nonNegative(header.height)};
        y += sec.header.height;

        int items = std::max(0, ds->numberOfItemsInSection(cv, s));
        if (items > 0) {
            EdgeInsets inset = dg ? dg->insetForSectionAtIndex(cv, *this, s) : sectionInset;
            double lineSpacing = nonNegative(dg ? dg->minimumLineSpacingForSectionAtIndex(cv, *this, s)
                                                : minimumLineSpacing);
            double itemSpacing = nonNegative(dg ? dg->minimumInteritemSpacingForSectionAtIndex(cv, *this, s)
                                                : minimumInteritemSpacing);
            // Insets are not clamped, but the width left for items never drops below 0.
            const double available = std::max(0.0, width - inset.left - inset.right);
            std::vector<Size> sizes;
            sizes.reserve(static_cast<std::size_t>(items));
            for (int i = 0; i < items; ++i) {
                Size size = dg ? dg->sizeForItemAtIndexPath(cv, *this, {s, i}) : itemSize;
                sizes.push_back({nonNegative(size.width), nonNegative(size.height)});
            }

            sec.items.resize(sizes.size());
            double lineTop = y + inset.top;
            double lastGap = itemSpacing;
            std::size_t first = 0;
            // Greedy line breaking: each line always takes its first item, even one wider than the
            // available width, so every line holds at least one item and the loop always advances.
            while (first < sizes.size()) {
                std::size_t end = first + 1;
                double used = sizes[first].width;
                // Example: with 300 available, spacing 10 and items 80 wide, 80+10+80+10+80 is
                // 260, and one more item would make 350, so the line takes three.
                while (end < sizes.size() && used + itemSpacing + sizes[end].width <= available + kFitTolerance)
                    used += itemSpacing + sizes[end++].width;
                const std::size_t n = end - first;
                const bool lastLine = end == sizes.size();
                double lineHeight = 0;
                double widths = 0;
                for (std::size_t i = first; i < end; ++i) {
                    lineHeight = std::max(lineHeight, sizes[i].height);
                    widths += sizes[i].width;
                }
                double gap = lastGap;
                // Continuing the example, gap is (300 - 240) / 2 = 30, which puts the items at
                // left, left + 110 and left + 220, with the last one ending on the right inset; a
                // last line or a lone item keeps lastGap instead.
                if (!lastLine && n > 1)
                    gap = (available - widths) / double(n - 1);
                double x = inset.left;
                for (std::size_t i = first; i < end; ++i) {
                    // Items are centred vertically, so a 40 high item on a 60 high line sits 10
                    // below the line's top.
                    sec.items[i] = {x, lineTop + (lineHeight - sizes[i].height) / 2, sizes[i].width, sizes[i].height};
                    x += sizes[i].width + gap;
                }
                // Only spread lines set the gap that the last line reuses, so a line of one item
                // leaves it unchanged.
                if (!lastLine && n > 1)
                    lastGap = gap;
                // No line spacing follows the last line; the bottom inset comes next.
                lineTop += lineHeight + (lastLine ? 0 : lineSpacing);
                first = end;
            }
            y = lineTop + inset.bottom;
        }

        Size footer = dg ? dg->referenceSizeForFooterInSection(cv, *this, s) : footerReferenceSize;
        sec.footer = {0, y, width, nonNegative(footer.height)};
        y += sec.footer.height;
        sec.bottom = y;
    }
    sections_ = std::move(sections);
    contentSize_ = {width, y};
}

int CollectionViewFlowLayout::numberOfItemsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].items.size());
}

std::optional<Rect> CollectionViewFlowLayout::frameForItem(const IndexPath& ip) const
{
    // The row is checked against the section's count, which also rejects an out-of-range section,
    // because that count is then 0.
    if (ip.row < 0 || ip.row >= numberOfItemsInSection(ip.section))
        return std::nullopt;
    return sections_[static_cast<std::size_t>(ip.section)].items[static_cast<std::size_t>(ip.row)];
}

std::optional<Rect> CollectionViewFlowLayout::frameForHeader(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return std::nullopt;
    const Rect& r = sections_[static_cast<std::size_t>(section)].header;
    return r.height > 0 ? std::optional<Rect>(r) : std::nullopt;
}

std::optional<Rect> CollectionViewFlowLayout::frameForFooter(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return std::nullopt;
    const Rect& r = sections_[static_cast<std::size_t>(section)].footer;
    return r.height > 0 ? std::optional<Rect>(r) : std::nullopt;
}

std::vector<IndexPath> CollectionViewFlowLayout::itemsInRect(const Rect& rect) const
{
    std::vector<IndexPath> found;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& sec = sections_[s];
        // Skips sections wholly above or below the rect, including a section that only touches one
        // of its edges.
        if (sec.bottom <= rect.y || sec.top >= rect.maxY())
            continue;
        for (std::size_t i = 0; i < sec.items.size(); ++i)
            if (sec.items[i].intersects(rect))
                found.push_back({static_cast<int>(s), static_cast<int>(i)});
    }
    return found;
}

} // namespace platform
