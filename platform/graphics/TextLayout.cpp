#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUELMORA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELMORA_LEAK_CHECKED 1
#endif
#endif
#ifdef QUELMORA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {

// The fonts the screens are set in: the platform's CJK font, what draws the
// symbols it lacks or draws empty (an outline sans-serif and an outline font of
// symbols), and a colour emoji font. Pango takes the colour font for every run
// the emoji rules mark as one (a pictograph, one with a skin tone, a flag's two
// letters, a sequence joined with U+200D, a character with U+FE0F), so that
// each draws as one glyph; a symbol written without U+FE0F stays with the
// outline fonts.
constexpr const char* kScreenFamilies[] = {Font::kSystemFamily, "DejaVu Sans", "Symbola", "Noto Color Emoji"};

// Fontconfig's own rules (hinting, how a bitmap strike is scaled, synthetic
// bold) with its fonts narrowed to the screen's: whatever else a machine has
// installed never takes a character, so every machine that has these four
// measures and draws a text alike.
std::string screenFontsConfiguration()
{
    std::string accepted;
    for (const char* family : kScreenFamilies)
        accepted += std::string("<pattern><patelt name=\"family\"><string>") + family + "</string></patelt></pattern>";
    return "<?xml version=\"1.0\"?><fontconfig><selectfont><rejectfont>"
           "<pattern><patelt name=\"scalable\"><bool>true</bool></patelt></pattern>"
           "<pattern><patelt name=\"scalable\"><bool>false</bool></patelt></pattern>"
           "</rejectfont><acceptfont>" +
           accepted + "</acceptfont></selectfont></fontconfig>";
}

// Loads fontconfig's configuration with the screen's fonts, once a process,
// before the first font map is made, and makes it the current one. Fontconfig
// holds the elements of its patterns by offset rather than by address, so a
// leak checker cannot follow them from the configuration and takes some for
// leaked at exit (256 and 32 bytes of a pattern read from the
// configuration files). Matching that report by its allocation stack has let
// it through now and then; instead the checker looks away for this one call on
// this thread, so what fontconfig allocates loading its files goes unseen and
// nothing else does. Pango, which would load it on a thread of its own, then
// finds it loaded.
void loadFontConfiguration()
{
    static const bool loaded = [] {
#ifdef QUELMORA_LEAK_CHECKED
        __lsan::ScopedDisabler configurationOnly;
#endif
        FcConfig* config = FcInitLoadConfig();
        const std::string screenFonts = screenFontsConfiguration();
        if (!config ||
            !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(screenFonts.c_str()), FcTrue) ||
            !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
            if (config)
                FcConfigDestroy(config);
            return FcInit() == FcTrue;
        }
        FcConfigDestroy(config); // the current configuration keeps its own reference
        return true;
    }();
    (void)loaded;
}

// One pango context for each thread that lays out text, at 72 dpi so that a
// pango pixel is a point, with metric hinting off so that widths do not depend
// on the machine's settings. Pango's contexts and font maps may not be shared
// between threads, and the screens measure text on the main thread while
// pictures are drawn with text on others.
PangoContext* threadContext()
{
    struct Owned {
        PangoContext* context = nullptr;
        Owned()
        {
            loadFontConfiguration();
            PangoFontMap* map = pango_cairo_font_map_new();
            context = pango_font_map_create_context(map);
            g_object_unref(map);
            pango_cairo_context_set_resolution(context, 72);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
        }
        ~Owned() { g_object_unref(context); }
        Owned(const Owned&) = delete;
        Owned& operator=(const Owned&) = delete;
    };
    thread_local Owned owned;
    return owned.context;
}

// What the platform font claims but draws as nothing is drawn in these, in
// this order: the sans-serif font that fontconfig itself needs, and an outline
// font of symbols.
constexpr const char* kFallbackFamilies = "DejaVu Sans,Symbola";

PangoFontDescription* describe(const Font& font)
{
    PangoFontDescription* desc = pango_font_description_new();
    // Every family falls back to the platform font, then to the fonts that draw what it lacks.
    std::string families = (font.family.empty() ? std::string(Font::kSystemFamily) : font.family + "," + Font::kSystemFamily) +
                           ",Symbola";
    pango_font_description_set_family(desc, families.c_str());
    pango_font_description_set_absolute_size(desc, std::max(font.size, 0.0) * PANGO_SCALE);
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return desc;
}

// Whether the platform font claims the character but draws it as nothing. It
// does so for a few (℃, ℉, Å, the pinyin vowels with a caron, the Roman
// numerals Ⅴ and Ⅹ, ∼, ‾), and pango, which takes a font's claim, would leave
// a blank where each stands. Blanks and invisible marks are meant to be empty;
// ASCII and the CJK ideographs and syllables are drawn by the font.
bool drawnEmptyBySystemFont(gunichar c)
{
    if (c < 0x80 || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF))
        return false;
    const GUnicodeType type = g_unichar_type(c);
    if (g_unichar_isspace(c) || g_unichar_iszerowidth(c) || type == G_UNICODE_FORMAT || type == G_UNICODE_CONTROL)
        return false;
    struct Probe {
        PangoFont* font = nullptr;
        std::unordered_map<gunichar, bool> known;
        Probe()
        {
            PangoFontDescription* desc = pango_font_description_from_string(Font::kSystemFamily);
            pango_font_description_set_absolute_size(desc, 20 * PANGO_SCALE);
            font = pango_context_load_font(threadContext(), desc);
            pango_font_description_free(desc);
        }
        ~Probe()
        {
            if (font)
                g_object_unref(font);
        }
        Probe(const Probe&) = delete;
        Probe& operator=(const Probe&) = delete;
    };
    thread_local Probe probe;
    if (!probe.font)
        return false;
    auto [at, added] = probe.known.try_emplace(c, false);
    if (added) {
        hb_font_t* hb = pango_font_get_hb_font(probe.font);
        hb_codepoint_t glyph = 0;
        hb_glyph_extents_t extents{};
        at->second = hb && hb_font_get_nominal_glyph(hb, c, &glyph) && glyph != 0 &&
                     hb_font_get_glyph_extents(hb, glyph, &extents) && extents.width == 0 && extents.height == 0;
    }
    return at->second;
}

// Family attributes that send each character the platform font draws as
// nothing to the fallback fonts.
void addFallbackFamilies(PangoAttrList* attrs, const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* p = begin; p < end;) {
        const char* next = g_utf8_find_next_char(p, end);
        if (!next)
            next = end;
        gunichar c = g_utf8_get_char_validated(p, next - p);
        if (c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) && drawnEmptyBySystemFont(c)) {
            PangoAttribute* family = pango_attr_family_new(kFallbackFamilies);
            family->start_index = static_cast<guint>(p - begin);
            family->end_index = static_cast<guint>(next - begin);
            pango_attr_list_insert(attrs, family);
        }
        p = next;
    }
}

guint16 channel(double component) { return static_cast<guint16>(std::clamp(component, 0.0, 1.0) * 65535 + 0.5); }

// The attributes of the runs, moved `shift` bytes to the left for a text that
// starts that far into the attributed one.
PangoAttrList* runAttributes(const AttributedString& text, std::size_t shift, std::size_t length)
{
    PangoAttrList* attrs = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        if (run.range.length == 0)
            continue;
        std::size_t start = text.byteOffset(run.range.location);
        std::size_t end = text.byteOffset(run.range.end());
        if (end <= shift)
            continue;
        auto insert = [&](PangoAttribute* attr) {
            attr->start_index = static_cast<guint>(std::min(start > shift ? start - shift : 0, length));
            attr->end_index = static_cast<guint>(std::min(end - shift, length));
            pango_attr_list_insert(attrs, attr);
        };
        if (run.font) {
            PangoFontDescription* desc = describe(*run.font);
            insert(pango_attr_font_desc_new(desc));
            pango_font_description_free(desc);
        }
        if (run.color) {
            insert(pango_attr_foreground_new(channel(run.color->r), channel(run.color->g), channel(run.color->b)));
            insert(pango_attr_foreground_alpha_new(channel(run.color->a)));
        }
        if (run.strikethrough)
            insert(pango_attr_strikethrough_new(*run.strikethrough != 0));
    }
    return attrs;
}

// The largest font size used by the glyph runs of a line; `fallback` for an empty line.
// The size is the one the run asked for: the colour emoji font, whose glyphs are
// bitmaps scaled to that size, describes itself with an absolute size of its
// bitmaps' (109 pixels), while its plain description keeps the size asked for,
// in points, which at the context's 72 dpi are its pixels, as for an outline font.
double largestSizeOnLine(PangoLayoutLine* line, double fallback)
{
    double largest = 0;
    for (GSList* r = line->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        PangoFontDescription* desc = pango_font_describe(run->item->analysis.font);
        largest = std::max(largest, pango_font_description_get_size(desc) / double(PANGO_SCALE));
        pango_font_description_free(desc);
    }
    return largest > 0 ? largest : fallback;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
    default: return PANGO_ELLIPSIZE_NONE;
    }
}

constexpr const char* kEllipsis = "\u2026";

} // namespace

TextLayout::TextLayout(const std::string& text, const Font& font, double maxWidth)
    : TextLayout(text, std::nullopt, 0, font, maxWidth)
{
}

TextLayout::TextLayout(const AttributedString& text, const Font& baseFont, double maxWidth)
    : TextLayout(text.string(), text, 0, baseFont, maxWidth)
{
}

TextLayout::TextLayout(std::string text, const std::optional<AttributedString>& attributed, std::size_t byteShift,
                       const Font& font, double maxWidth)
    : text_(std::move(text)), attributed_(attributed), byteShift_(byteShift), font_(font), maxWidth_(maxWidth)
{
    layout_ = pango_layout_new(threadContext());
    pango_layout_set_text(layout_, text_.data(), static_cast<int>(text_.size()));
    PangoFontDescription* desc = describe(font);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    if (std::isfinite(maxWidth) && maxWidth > 0)
        pango_layout_set_width(layout_, static_cast<int>(maxWidth * PANGO_SCALE));
    PangoAttrList* attrs =
        attributed_ ? runAttributes(*attributed_, byteShift_, text_.size()) : pango_attr_list_new();
    if (attributed_)
        lineSpacing_ = attributed_->lineSpacing();
    // Inserted after the runs' fonts, so they win where both apply.
    addFallbackFamilies(attrs, text_);
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

const TextLayout::Lines& TextLayout::lines() const
{
    if (!lines_) {
        Lines read;
        if (!text_.empty())
            for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next)
                read.lines.push_back(static_cast<PangoLayoutLine*>(l->data));
        read.tops.push_back(0);
        for (PangoLayoutLine* l : read.lines) {
            read.heights.push_back(largestSizeOnLine(l, font_.size) * 1.2);
            read.tops.push_back(read.tops.back() + read.heights.back() + lineSpacing_);
        }
        lines_ = std::move(read);
    }
    return *lines_;
}

int TextLayout::lineCount() const { return static_cast<int>(lines().lines.size()); }

double TextLayout::lineHeight(int line) const { return lines().heights[static_cast<std::size_t>(line)]; }

double TextLayout::lineWidth(int line) const
{
    PangoRectangle logical;
    pango_layout_line_get_extents(this->line(line), nullptr, &logical);
    return logical.width / double(PANGO_SCALE);
}

double TextLayout::height(int lines) const
{
    lines = std::clamp(lines, 0, lineCount());
    return lines > 0 ? lineTop(lines) - lineSpacing_ : 0;
}

double TextLayout::lineTop(int line) const
{
    const auto& tops = lines().tops;
    return tops[std::min(static_cast<std::size_t>(std::max(line, 0)), tops.size() - 1)];
}

int TextLayout::lineAt(double y) const
{
    const auto& tops = lines().tops;
    const int count = lineCount();
    if (count == 0)
        return 0;
    // The last top at or above y; the foot's top is not a line's.
    auto after = std::upper_bound(tops.begin(), tops.begin() + count, y);
    return std::max(0, static_cast<int>(after - tops.begin()) - 1);
}

int TextLayout::linesFitting(double height, int maxLines) const
{
    int count = lineCount();
    if (maxLines > 0)
        count = std::min(count, maxLines);
    // Half a point of slack: frames are often set from rounded measures.
    double used = 0;
    for (int i = 0; i < count; ++i) {
        used += lineHeight(i) + (i > 0 ? lineSpacing_ : 0);
        if (used > height + 0.5)
            return std::max(i, 1);
    }
    return count;
}

std::unique_ptr<TextLayout> TextLayout::truncatedFrom(int line, LineBreakMode mode) const
{
    auto start = static_cast<std::size_t>(this->line(line)->start_index);
    std::string rest = text_.substr(std::min(start, text_.size()));
    auto lineBreak = rest.find_first_of("\r\n");
    if (lineBreak != std::string::npos) {
        // What follows the break is cut off, so the line ends in an ellipsis even when it fits.
        rest.resize(lineBreak);
        rest += kEllipsis;
    }
    std::unique_ptr<TextLayout> single(
        new TextLayout(std::move(rest), attributed_, byteShift_ + start, font_, maxWidth_));
    pango_layout_set_ellipsize(single->layout_, ellipsizeMode(mode));
    pango_layout_set_height(single->layout_, -1);
    return single;
}

void TextLayout::drawLine(cairo_t* cr, int line, double x, double top) const
{
    PangoLayoutLine* l = this->line(line);
    PangoRectangle logical;
    pango_layout_line_get_extents(l, nullptr, &logical);
    // The font's own line box sits in the middle of the phone's taller one.
    double fontHeight = logical.height / double(PANGO_SCALE);
    double baseline = top + (lineHeight(line) - fontHeight) / 2 - logical.y / double(PANGO_SCALE);
    cairo_move_to(cr, x - logical.x / double(PANGO_SCALE), baseline);
    pango_cairo_show_layout_line(cr, l);
}

} // namespace platform

#undef QUELMORA_LEAK_CHECKED
