// Draws every bundle picture of the app from the picture table into the images
// folder, at the double density the app loads ("name@2x.png").
//
//   draw_pictures TABLE.json OUTPUT_DIR
//
// Symbols come from the FontAwesome icon font, captions from the app's Chinese
// font, both through pango. A picture that a screen tints ("tinted": true)
// keeps only its shape: the tint fills whatever is opaque, so its caption or
// symbol is cut out of the shape rather than painted on it.
//
// Each file carries its table row as a PNG text chunk ("quelmora-picture"), so
// the tests can tell a file drawn from an older row.

#include <cairo.h>
#include <pango/pangocairo.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace {

constexpr double kScale = 2;
constexpr const char* kIconFamily = "FontAwesome";
constexpr const char* kTextFamily = "WenQuanYi Micro Hei";
constexpr const char* kRowChunkKey = "quelmora-picture";

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba colour(const nlohmann::json& row, const char* key, const char* fallback)
{
    std::string text = row.contains(key) ? row.at(key).get<std::string>() : std::string(fallback);
    if (text.size() != 7 && text.size() != 9)
        throw std::runtime_error("colour " + text + " is not #rrggbb or #rrggbbaa");
    auto part = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
    return {part(1), part(3), part(5), text.size() == 9 ? part(7) : 1.0};
}

void setColour(cairo_t* cr, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

double number(const nlohmann::json& row, const char* key, double fallback)
{
    return row.contains(key) ? row.at(key).get<double>() : fallback;
}

// The UTF-8 text of a code point given in hexadecimal ("f053").
std::string glyphText(const std::string& hex)
{
    unsigned long cp = std::stoul(hex, nullptr, 16);
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const char* family, double size, bool bold)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    if (bold)
        pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// The ink box of a layout, in points.
void inkBox(PangoLayout* layout, double& x, double& y, double& w, double& h)
{
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    x = static_cast<double>(ink.x) / PANGO_SCALE;
    y = static_cast<double>(ink.y) / PANGO_SCALE;
    w = static_cast<double>(ink.width) / PANGO_SCALE;
    h = static_cast<double>(ink.height) / PANGO_SCALE;
}

// Shows a layout with its ink centred on (cx, cy).
void showCentred(cairo_t* cr, PangoLayout* layout, double cx, double cy)
{
    double x, y, w, h;
    inkBox(layout, x, y, w, h);
    cairo_move_to(cr, cx - w / 2 - x, cy - h / 2 - y);
    pango_cairo_show_layout(cr, layout);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The shape behind a symbol or caption: "circle", "round" (corner radius
// "radius") or "rect" over the whole picture.
void shapePath(cairo_t* cr, const std::string& shape, double w, double h, double radius)
{
    if (shape == "circle") {
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    } else if (shape == "round") {
        roundedRect(cr, 0, 0, w, h, radius);
    } else if (shape == "rect") {
        cairo_rectangle(cr, 0, 0, w, h);
    } else {
        throw std::runtime_error("unknown shape " + shape);
    }
}

// Fills the row's shape when it has one; true when it did.
bool drawShape(cairo_t* cr, const nlohmann::json& row, double w, double h)
{
    if (!row.contains("shape"))
        return false;
    shapePath(cr, row.at("shape").get<std::string>(), w, h, number(row, "radius", 4));
    if (row.contains("border")) {
        if (row.contains("fill")) {
            setColour(cr, colour(row, "fill", "#ffffff"));
            cairo_fill_preserve(cr);
        }
        setColour(cr, colour(row, "border", "#000000"));
        cairo_set_line_width(cr, number(row, "lineWidth", 1));
        cairo_stroke(cr);
    } else {
        setColour(cr, colour(row, "fill", "#ffffff"));
        cairo_fill(cr);
    }
    return true;
}

// The marks on a shape, in the row's colour, or cut out of the filled shape
// of a tinted picture (an outline keeps its marks: they are what the tint fills).
void setMarkSource(cairo_t* cr, const nlohmann::json& row, bool hasShape)
{
    if (hasShape && row.value("tinted", false) && !row.contains("border")) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        return;
    }
    setColour(cr, colour(row, "color", "#000000"));
}

// A symbol of the icon font, on an optional shape.
void drawIcon(cairo_t* cr, const nlohmann::json& row, double w, double h)
{
    bool shaped = drawShape(cr, row, w, h);
    setMarkSource(cr, row, shaped);
    PangoLayout* layout = makeLayout(cr, glyphText(row.at("glyph")), kIconFamily,
                                     number(row, "glyphSize", std::min(w, h) * 0.8), false);
    showCentred(cr, layout, w / 2 + number(row, "dx", 0), h / 2 + number(row, "dy", 0));
    g_object_unref(layout);
}

// A caption, with an optional symbol before it, on an optional shape: a
// button whose text is part of its picture. "align": "left" puts the caption
// at the left as the hint of an input field.
void drawCaption(cairo_t* cr, const nlohmann::json& row, double w, double h)
{
    bool shaped = drawShape(cr, row, w, h);
    setMarkSource(cr, row, shaped);
    double size = number(row, "textSize", std::min(h * 0.5, 15.0));
    PangoLayout* text = makeLayout(cr, row.at("caption").get<std::string>(), kTextFamily, size,
                                   row.value("bold", false));
    PangoLayout* icon = row.contains("glyph")
        ? makeLayout(cr, glyphText(row.at("glyph")), kIconFamily, number(row, "glyphSize", size * 1.1), false)
        : nullptr;
    double tx, ty, tw, th, ix = 0, iy = 0, iw = 0, ih = 0;
    inkBox(text, tx, ty, tw, th);
    if (icon)
        inkBox(icon, ix, iy, iw, ih);
    const double gap = icon ? size * 0.35 : 0;
    const double group = iw + gap + tw;
    double left = row.value("align", std::string("center")) == "left" ? number(row, "inset", 10) : (w - group) / 2;
    if (icon) {
        showCentred(cr, icon, left + iw / 2, h / 2);
        left += iw + gap;
    }
    showCentred(cr, text, left + tw / 2, h / 2);
    if (icon)
        g_object_unref(icon);
    g_object_unref(text);
}

// A flat fill over the whole picture: dividers and lines.
void drawLine(cairo_t* cr, const nlohmann::json& row, double w, double h)
{
    setColour(cr, colour(row, "fill", "#000000"));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
}

// An outline: the whole border, or only its corners (a scanner's viewfinder).
void drawFrame(cairo_t* cr, const nlohmann::json& row, double w, double h)
{
    const double line = number(row, "lineWidth", 1);
    const double half = line / 2;
    if (row.contains("fill")) {
        roundedRect(cr, 0, 0, w, h, number(row, "radius", 0));
        setColour(cr, colour(row, "fill", "#ffffff"));
        cairo_fill(cr);
    }
    setColour(cr, colour(row, "color", "#000000"));
    cairo_set_line_width(cr, line);
    if (row.value("corners", false)) {
        const double arm = std::min(w, h) * 0.12;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        const double xs[] = {half, w - half}, ys[] = {half, h - half};
        for (double x : xs)
            for (double y : ys) {
                cairo_move_to(cr, x + (x < w / 2 ? arm : -arm), y);
                cairo_line_to(cr, x, y);
                cairo_line_to(cr, x, y + (y < h / 2 ? arm : -arm));
            }
        cairo_stroke(cr);
        return;
    }
    roundedRect(cr, half, half, w - line, h - line, number(row, "radius", 0));
    cairo_stroke(cr);
}

// Ten cells of the digits 0 to 9 side by side, for a countdown that shows one
// cell per digit.
void drawDigits(cairo_t* cr, const nlohmann::json& row, double w, double h)
{
    const double cell = w / 10;
    for (int digit = 0; digit < 10; ++digit) {
        roundedRect(cr, digit * cell + 0.5, 0, cell - 1, h, 2);
        setColour(cr, colour(row, "fill", "#333333"));
        cairo_fill(cr);
        setColour(cr, colour(row, "color", "#ffffff"));
        PangoLayout* layout = makeLayout(cr, std::to_string(digit), kTextFamily, h * 0.7, true);
        showCentred(cr, layout, digit * cell + cell / 2, h / 2);
        g_object_unref(layout);
    }
}

// A square of modules standing for the app's download code: a quiet picture
// of a QR code (finder squares in three corners, a fixed scatter elsewhere).
void drawCode(cairo_t* cr, const nlohmann::json& row, double w, double h)
{
    constexpr int kModules = 21;
    const double side = std::min(w, h);
    const double module = side / (kModules + 2);
    setColour(cr, colour(row, "fill", "#ffffff"));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    setColour(cr, colour(row, "color", "#000000"));
    auto finder = [&](int mx, int my) {
        return mx >= 0 && my >= 0 && mx < 7 && my < 7
            && (mx == 0 || my == 0 || mx == 6 || my == 6 || (mx >= 2 && mx <= 4 && my >= 2 && my <= 4));
    };
    std::uint32_t state = 0x5eed1234;
    for (int y = 0; y < kModules; ++y)
        for (int x = 0; x < kModules; ++x) {
            state = state * 1664525u + 1013904223u;
            bool inFinderArea = (x < 8 && y < 8) || (x >= kModules - 8 && y < 8) || (x < 8 && y >= kModules - 8);
            bool dark = inFinderArea ? finder(x, y) || finder(x - (kModules - 7), y) || finder(x, y - (kModules - 7))
                                     : (state >> 28) % 2 == 1;
            if (dark)
                cairo_rectangle(cr, (x + 1) * module, (y + 1) * module, module, module);
        }
    cairo_fill(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void putBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// The PNG with a text chunk holding `text` under `key`, placed after the header chunk.
std::string withTextChunk(const std::string& png, const std::string& key, const std::string& text)
{
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4; // signature, IHDR length, type, data, CRC
    std::string body = "tEXt" + key + '\0' + text;
    std::string chunk;
    putBigEndian(chunk, static_cast<std::uint32_t>(body.size() - 4));
    chunk += body;
    putBigEndian(chunk, static_cast<std::uint32_t>(
                            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return png.substr(0, kHeaderEnd) + chunk + png.substr(kHeaderEnd);
}

// The file of a bundle name: its ".png" dropped, "@2x.png" added.
std::string fileNameOf(std::string name)
{
    if (name.size() > 4 && name.ends_with(".png"))
        name.resize(name.size() - 4);
    return name + "@2x.png";
}

void drawPicture(const nlohmann::json& row, const std::filesystem::path& folder)
{
    const std::string name = row.at("name");
    const double w = row.at("size").at(0).get<double>(), h = row.at("size").at(1).get<double>();
    const int pw = static_cast<int>(std::lround(w * kScale)), ph = static_cast<int>(std::lround(h * kScale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    const std::string kind = row.at("kind");
    if (kind == "icon")
        drawIcon(cr, row, w, h);
    else if (kind == "caption")
        drawCaption(cr, row, w, h);
    else if (kind == "line")
        drawLine(cr, row, w, h);
    else if (kind == "frame")
        drawFrame(cr, row, w, h);
    else if (kind == "digits")
        drawDigits(cr, row, w, h);
    else if (kind == "code")
        drawCode(cr, row, w, h);
    else
        throw std::runtime_error(name + ": unknown kind " + kind);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    std::ofstream out(folder / fileNameOf(name), std::ios::binary | std::ios::trunc);
    out << withTextChunk(png, kRowChunkKey, row.dump());
    if (!out)
        throw std::runtime_error("could not write " + (folder / fileNameOf(name)).string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: draw_pictures TABLE.json OUTPUT_DIR\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        const nlohmann::json table = nlohmann::json::parse(in);
        const std::filesystem::path folder = argv[2];
        std::set<std::string> names;
        for (const auto& row : table.at("pictures")) {
            if (!names.insert(fileNameOf(row.at("name"))).second)
                throw std::runtime_error("picture " + row.at("name").get<std::string>() + " is in the table twice");
            drawPicture(row, folder);
        }
        // A picture the table no longer lists would still be found by name.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".png" && !names.contains(entry.path().filename().string()))
                std::filesystem::remove(entry.path());
        std::cout << "drew " << names.size() << " pictures into " << folder.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "draw_pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
