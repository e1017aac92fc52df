#include "platform/graphics/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <pango/pangocairo.h>

namespace platform {

namespace {

// One pango context for the process, at 72 dpi so that a pango pixel is a point,
// with metric hinting off so that widths do not depend on the machine's settings.
PangoContext* sharedContext()
{
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* ctx = pango_font_map_create_context(map);
        g_object_unref(map);
        pango_cairo_context_set_resolution(ctx, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(ctx, options);
        cairo_font_options_destroy(options);
        return ctx;
    }();
    return context;
}

PangoFontDescription* describe(const Font& font)
{
    PangoFontDescription* desc = pango_font_description_new();
    // Every family falls back to the platform font, the only one installed for screens.
    std::string families = font.family.empty() ? Font::kSystemFamily : font.family + "," + Font::kSystemFamily;
    pango_font_description_set_family(desc, families.c_str());
    pango_font_description_set_absolute_size(desc, std::max(font.size, 0.0) * PANGO_SCALE);
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return desc;
}

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

LayoutPtr makeLayout(const std::string& text, const Font& font, double maxWidth)
{
    LayoutPtr layout(pango_layout_new(sharedContext()));
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    PangoFontDescription* desc = describe(font);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    if (std::isfinite(maxWidth) && maxWidth > 0)
        pango_layout_set_width(layout.get(), static_cast<int>(maxWidth * PANGO_SCALE));
    return layout;
}

// The largest font size used by the glyph runs of a line; `fallback` for an empty line.
double largestSizeOnLine(PangoLayoutLine* line, double fallback)
{
    double largest = 0;
    for (GSList* r = line->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        PangoFontDescription* desc = pango_font_describe_with_absolute_size(run->item->analysis.font);
        largest = std::max(largest, pango_font_description_get_size(desc) / double(PANGO_SCALE));
        pango_font_description_free(desc);
    }
    return largest > 0 ? largest : fallback;
}

TextMeasure::Layout measureLayout(PangoLayout* layout, double baseSize, double lineSpacing, int maxLines)
{
    TextMeasure::Layout result;
    int count = pango_layout_get_line_count(layout);
    if (maxLines > 0)
        count = std::min(count, maxLines);
    double width = 0, height = 0;
    for (int i = 0; i < count; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        width = std::max(width, logical.width / double(PANGO_SCALE));
        height += largestSizeOnLine(line, baseSize) * 1.2;
    }
    if (count > 1)
        height += lineSpacing * (count - 1);
    result.size = {width, height};
    result.lines = count;
    return result;
}

} // namespace

TextMeasure::Layout TextMeasure::measure(const std::string& text, const Font& font, double maxWidth,
                                         double lineSpacing, int maxLines)
{
    if (text.empty())
        return {};
    LayoutPtr layout = makeLayout(text, font, maxWidth);
    return measureLayout(layout.get(), font.size, lineSpacing, maxLines);
}

TextMeasure::Layout TextMeasure::measure(const AttributedString& text, const Font& baseFont, double maxWidth,
                                         int maxLines)
{
    if (text.string().empty())
        return {};
    LayoutPtr layout = makeLayout(text.string(), baseFont, maxWidth);
    PangoAttrList* attrs = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        if (!run.font || run.range.length == 0)
            continue;
        PangoFontDescription* desc = describe(*run.font);
        PangoAttribute* attr = pango_attr_font_desc_new(desc);
        pango_font_description_free(desc);
        attr->start_index = static_cast<guint>(text.byteOffset(run.range.location));
        attr->end_index = static_cast<guint>(text.byteOffset(run.range.end()));
        pango_attr_list_insert(attrs, attr);
    }
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);
    return measureLayout(layout.get(), baseFont.size, text.lineSpacing(), maxLines);
}

} // namespace platform
