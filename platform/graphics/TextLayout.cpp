#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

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

// The fonts the screens are set in, by their files' names as the systems that
// ship them name them: the platform's CJK font (WenQuanYi Micro Hei), what
// draws the symbols it lacks or draws empty (the outline sans-serif DejaVu
// Sans, with its bold face, and the outline font of symbols Symbola, whose file
// some systems name for its hints), and the colour emoji font Noto Color Emoji.
// Pango takes the colour font for every run the emoji rules mark as one (a
// pictograph, one with a skin tone, a flag's two letters, a sequence joined
// with U+200D, a character with U+FE0F), so that each draws as one glyph; a
// symbol written without U+FE0F stays with the outline fonts.
constexpr const char* kScreenFontFiles[] = {"wqy-microhei.ttc", "DejaVuSans.ttf",   "DejaVuSans-Bold.ttf",
                                            "Symbola.ttf",      "Symbola_hint.ttf", "NotoColorEmoji.ttf"};

// The font folders of the data directories, the machine's before the user's.
std::vector<std::filesystem::path> fontFolders()
{
    std::vector<std::filesystem::path> folders;
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t colon = dirs.find(':', start);
        if (colon == std::string::npos)
            colon = dirs.size();
        if (colon > start)
            folders.push_back(std::filesystem::path(dirs.substr(start, colon - start)) / "fonts");
        start = colon + 1;
    }
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome)
        folders.push_back(std::filesystem::path(dataHome) / "fonts");
    else if (home && *home)
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
    return folders;
}

// Each screen font file's first place in the font folders.
std::vector<std::string> screenFontPaths()
{
    std::vector<std::string> found;
    std::vector<std::string> names(std::begin(kScreenFontFiles), std::end(kScreenFontFiles));
    for (const auto& folder : fontFolders()) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator walk(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        for (std::filesystem::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
            auto name = std::find(names.begin(), names.end(), walk->path().filename().string());
            if (name != names.end() && walk->is_regular_file(error)) {
                found.push_back(walk->path().string());
                names.erase(name);
            }
        }
    }
    return found;
}

// The rules of fontconfig's own that the screens rely on, and no others:
// - the family "emoji", which pango asks for a run the emoji rules mark, is
//   the colour emoji font;
// - a font of pictures rather than outlines (the colour emoji font's strikes
//   are 109 pixels) is scaled to the size asked for;
// - a bold face is made from a regular one where a family has none (the CJK
//   font has one weight).
constexpr const char* kScreenFontRules =
    "<?xml version=\"1.0\"?><fontconfig>"
    "<alias binding=\"same\"><family>emoji</family><prefer><family>Noto Color Emoji</family></prefer></alias>"
    "<match target=\"font\"><test name=\"outline\" compare=\"eq\"><bool>false</bool></test>"
    "<edit name=\"pixelsizefixupfactor\" mode=\"assign\"><divide><name target=\"pattern\">pixelsize</name>"
    "<name target=\"font\">pixelsize</name></divide></edit></match>"
    "<match target=\"font\"><test name=\"outline\" compare=\"eq\"><bool>false</bool></test>"
    "<test name=\"pixelsizefixupfactor\" compare=\"not_eq\"><double>1.0</double></test>"
    "<edit name=\"matrix\" mode=\"assign\"><times><name>matrix</name><matrix>"
    "<name>pixelsizefixupfactor</name><double>0</double><double>0</double><name>pixelsizefixupfactor</name>"
    "</matrix></times></edit>"
    "<edit name=\"size\" mode=\"assign\"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>"
    "</match>"
    "<match target=\"font\"><test name=\"weight\" compare=\"less_eq\"><const>medium</const></test>"
    "<test target=\"pattern\" name=\"weight\" compare=\"more_eq\"><const>bold</const></test>"
    "<edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit>"
    "<edit name=\"weight\" mode=\"assign\"><const>bold</const></edit></match>"
    "</fontconfig>";

// The fontconfig set-up of the text stack, made once a process before the
// first font map and made the current one: the screen fonts' files and our own
// rules, and no rule file of the machine or the user (fontconfig's default
// set-up reads /etc/fonts and the user's fonts.conf, whose rules would turn
// anti-aliasing off, set colour sub-pixels or hinting, or send a character to
// another font, so that a text drew differently on each machine). Pango, which
// would load the default set-up on a thread of its own, then finds this one.
// A machine without any of the files keeps fontconfig's default set-up, the
// machine's fonts and rules, but with the user's home shut out of it: the
// user's fonts.conf and font folders are not read, so that a text still draws
// alike for every user of the machine.
//
// Fontconfig holds the elements of its patterns by offset rather than by
// address, so a leak checker cannot follow them from the configuration and
// takes some for leaked at exit. Matching that report by its allocation stack
// has let it through now and then; instead the checker looks away while the
// set-up is made on this thread, so what fontconfig allocates for it goes
// unseen and nothing else does.
FcConfig* screenFontConfiguration()
{
    static FcConfig* const config = [] {
#ifdef QUELMORA_LEAK_CHECKED
        __lsan::ScopedDisabler configurationOnly;
#endif
        const std::vector<std::string> files = screenFontPaths();
        FcConfig* made = files.empty() ? nullptr : FcConfigCreate();
        bool built = made &&
                     FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(kScreenFontRules), FcTrue) &&
                     FcConfigBuildFonts(made);
        for (const std::string& file : files)
            built = built && FcConfigAppFontAddFile(made, reinterpret_cast<const FcChar8*>(file.c_str()));
        if (!built || !FcConfigSetCurrent(made)) {
            if (made)
                FcConfigDestroy(made);
            FcConfigEnableHome(FcFalse);
            FcInit();
            return static_cast<FcConfig*>(nullptr);
        }
        return made; // the current configuration, for as long as the process runs
    }();
    return config;
}

// One pango context for each thread that lays out text, at 72 dpi so that a
// pango pixel is a point. The font options are all set here, so that none
// comes from the machine: grey anti-aliasing (no colour sub-pixels, so no
// sub-pixel order), no hinting of outlines and none of metrics, so that widths
// are the fonts' own. Pango's contexts and font maps may not be shared between
// threads, and the screens measure text on the main thread while pictures are
// drawn with text on others.
PangoContext* threadContext()
{
    struct Owned {
        PangoContext* context = nullptr;
        Owned()
        {
            FcConfig* config = screenFontConfiguration();
            // A fontconfig font map, whatever PANGOCAIRO_BACKEND says.
            PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
            if (!map)
                map = pango_cairo_font_map_new();
            if (config && PANGO_IS_FC_FONT_MAP(map))
                pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
            context = pango_font_map_create_context(map);
            g_object_unref(map);
            pango_cairo_context_set_resolution(context, 72);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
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
// this order: the outline sans-serif font, and an outline font of symbols.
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
