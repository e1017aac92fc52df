/*
 * Builds picture files for image tests, byte by byte or through libpng, libjpeg and zlib. The
 * outputs are plain and palette PNGs; PNGs whose header claims another size or whose chunks are
 * many or overlong; flat progressive JPEGs with a chosen scan count; RGB and CMYK JPEGs in several
 * codings; and an Exif orientation segment to insert. Hand-built PNGs share pngChunk and header().
 * withChunksAfterHeader and withDeclaredSize then edit a file at fixed offsets, so the IHDR must
 * come right after the signature. gradient and cameraPhoto give bitmaps of four bytes per pixel,
 * which jpegOf and cmykJpegOf compress.
 */
#include "tests/pictures/TestPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace platform::testing {

namespace {

// Writes the most significant byte first, the order PNG uses for lengths, sizes and CRCs. For
// example, 13 becomes 00 00 00 0d.
void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift);
}

// Overwrites in place and never grows the string, so `at + bytes` must lie within it.
void putBigEndian(std::string& s, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

// Deflates `total` zero bytes a slice at a time, so no buffer of their size is needed.
std::string deflatedZeros(std::uint64_t total)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    // One 1 MiB buffer of zeros is fed again for every slice, so memory stays fixed however large
    // `total` is.
    std::vector<unsigned char> zeros(1 << 20, 0);
    std::string out;
    unsigned char buffer[1 << 16];
    int flush = Z_NO_FLUSH;
    // Each pass takes at most one slice. A `total` of 0 finishes on the first pass, giving an
    // empty deflate stream.
    do {
        std::uint64_t slice = std::min<std::uint64_t>(total, zeros.size());
        total -= slice;
        // Only the pass that leaves nothing behind asks deflate to finish.
        flush = total == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = zeros.data();
        stream.avail_in = static_cast<uInt>(slice);
        // A buffer filled to the end means deflate may hold more output, so draining continues
        // until it leaves room.
        do {
            stream.next_out = buffer;
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(reinterpret_cast<char*>(buffer), sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

std::string header(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType)
{
    std::string body;
    appendBigEndian(body, width);
    appendBigEndian(body, height);
    // Per the PNG standard, the last three bytes are the compression, filter and interlace
    // methods, all 0: deflate, adaptive filtering, no interlace. The body is 13 bytes in all.
    body += {static_cast<char>(bitDepth), static_cast<char>(colorType), 0, 0, 0};
    return pngChunk("IHDR", body);
}

// The eight signature bytes every PNG starts with, given with an explicit length.
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// libpng's write callback: its io pointer is the std::string passed to png_set_write_fn, so output
// grows in memory.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

} // namespace

// The length counts the body only, while the CRC covers type and body. For example, an empty IEND
// comes to 12 bytes: zero length, type, then CRC.
std::string pngChunk(std::string_view type, std::string_view body)
{
    std::string out;
    appendBigEndian(out, static_cast<std::uint32_t>(body.size()));
    std::string typed = std::string(type) + std::string(body);
    out += typed;
    appendBigEndian(out, static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
    return out;
}

std::string withChunksAfterHeader(const std::string& png, std::string_view chunks)
{
    // 8 signature bytes plus the 25-byte IHDR (4 length, 4 type, 13 body, 4 CRC), so the chunks
    // land before any other chunk.
    const std::size_t afterHeader = 8 + 25;
    return png.substr(0, afterHeader) + std::string(chunks) + png.substr(afterHeader);
}

std::string pngOf(const PngLayout& layout, std::span<const std::uint8_t> rows)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPngBytes, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette colours come from the index and wrap as bytes. For example, i = 7 gives red 259 → 3,
    // green 178, blue 679 → 167, and alpha 94.
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (int i = 0; i < layout.paletteEntries; ++i) {
        palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                           static_cast<png_byte>(i * 97)});
        alphas.push_back(static_cast<png_byte>(255 - i * 23));
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // Every palette entry gets its own alpha in tRNS.
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    // A gamma of 0 or less writes no gAMA chunk.
    if (layout.gamma > 0)
        png_set_gAMA(png, info, layout.gamma);
    png_write_info(png, info);
    // `rows` must be exactly `height` rows of equal length in the layout's packing; the row length
    // is taken from that, not from the width.
    const std::size_t rowBytes = rows.size() / layout.height;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < layout.height; ++y)
        pointers.push_back(const_cast<png_bytep>(rows.data() + y * rowBytes));
    // png_write_image runs the Adam7 passes itself when the layout is interlaced.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string blankPng(int width, int height)
{
    // Each row is one filter byte plus four bytes per pixel. For example, 4 × 4 gives (16 + 1) × 4
    // = 68 bytes.
    const std::uint64_t filtered = (static_cast<std::uint64_t>(width) * 4 + 1) * height;
    // Filter type 0 and all-zero samples decode as fully transparent black, and no pixel rows are
    // ever built.
    return kPngSignature + header(width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA) + pngChunk("IDAT", deflatedZeros(filtered))
        + pngChunk("IEND", "");
}

std::string photoLikePng(int width, int height)
{
    // Slow waves of colour across and down the picture, each channel its own.
    auto wave = [](int i, int span, double turns, double phase) {
        // Gives 0 to 1. The max(1, span) keeps a one-pixel picture from dividing by zero.
        return 0.5 + 0.5 * std::sin(phase + turns * 6.283185307179586 * i / std::max(1, span));
    };
    // Each sample is the product of a per-column and a per-row value for its channel, so both
    // tables are built once.
    std::vector<std::array<double, 3>> across(static_cast<std::size_t>(width));
    std::vector<std::array<double, 3>> down(static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x)
        across[std::size_t(x)] = {wave(x, width, 1.3, 0.2), wave(x, width, 2.1, 1.7), wave(x, width, 0.7, 4.0)};
    for (int y = 0; y < height; ++y)
        down[std::size_t(y)] = {wave(y, height, 0.9, 2.5), wave(y, height, 1.6, 0.4), wave(y, height, 2.4, 5.1)};

    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPngBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // A fixed start, so the same size always gives the same bytes; each sample takes one linear
    // congruential step.
    std::uint32_t grain = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                grain = grain * 1664525u + 1013904223u;
                // Lies between 24 and 224, e.g. 224 when both waves peak.
                const double base = 24 + 200 * across[std::size_t(x)][std::size_t(c)] * down[std::size_t(y)][std::size_t(c)];
                // The top four bits less 8 give -8 to 7; the clamp keeps the sum a byte, so 224 +
                // 7 = 231.
                const int noise = static_cast<int>(grain >> 28) - 8;
                row[std::size_t(x) * 3 + std::size_t(c)] = static_cast<png_byte>(std::clamp(int(base) + noise, 0, 255));
            }
        // Rows are written one at a time, so only one row buffer of width × 3 bytes exists.
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string manyTextPng(int count, std::size_t textBytes)
{
    std::string text(textBytes, 'a');
    // compressBound sizes for the worst case; the buffer is then cut to the size compress2
    // reports.
    uLongf compressedSize = compressBound(static_cast<uLong>(text.size()));
    std::string compressed(compressedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
              reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
    compressed.resize(compressedSize);
    // Keyword, its end, the compression method (0, deflate), the text.
    const std::string chunk = pngChunk("zTXt", std::string("Comment\0\0", 9) + compressed);
    // Every chunk is the same bytes, repeated `count` times.
    std::string chunks;
    chunks.reserve(chunk.size() * count);
    for (int i = 0; i < count; ++i)
        chunks += chunk;
    // A 4 × 4 blank picture carries them, between its IHDR and IDAT.
    return withChunksAfterHeader(blankPng(4, 4), chunks);
}

std::string hugeChunkPng(std::string_view type, std::uint32_t declaredLength)
{
    // The length field claims `declaredLength`, but only a 12-byte body follows, with no CRC and
    // no IEND, so the file ends inside this chunk.
    std::string chunk;
    appendBigEndian(chunk, declaredLength);
    chunk += type;
    chunk += std::string("palette\0\x08", 9) + "abc";
    return kPngSignature + header(1, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA) + chunk;
}

std::string pngClaiming(std::uint32_t width, std::uint32_t height)
{
    // The header claims width × height while the IDAT still holds one pixel.
    return withDeclaredSize(blankPng(1, 1), width, height);
}

std::string withDeclaredSize(std::string png, std::uint32_t width, std::uint32_t height)
{
    // Width sits at 16 and height at 20. The CRC at 29 covers the 17 bytes from 12 (type and
    // 13-byte body), so a reader checking CRCs still accepts the header.
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)), 4);
    return png;
}

std::string jpegClaiming(std::uint16_t width, std::uint16_t height)
{
    // A real 8 × 8 baseline file; only its frame header is changed, and the scan data stays 8 × 8.
    std::string jpeg = jpegOf(gradient(8, 8), JpegCoding::Baseline);
    // The first SOF0 marker. Height follows at +5 and width at +7, after the two length bytes and
    // the precision byte.
    auto frame = jpeg.find("\xff\xc0");
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

namespace {

// The bits of one JPEG entropy-coded segment, a 0 stuffed after every 0xff.
class JpegBits {
public:
    // Puts the low `count` bits of `value`, highest first. For example, put(5, 3) adds 1, 0, 1.
    void put(unsigned value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<unsigned char>(byte_ << 1 | ((value >> i) & 1));
            if (++filled_ == 8)
                flush();
        }
    }
    // Pads the last byte with ones, as the format asks.
    std::string finish()
    {
        // Adds nothing when the last byte is already full. After a single 0 bit, seven ones make
        // 0x7f.
        while (filled_ != 0)
            put(1, 1);
        return std::move(out_);
    }

private:
    void flush()
    {
        out_ += static_cast<char>(byte_);
        if (byte_ == 0xff)
            out_ += '\0';
        byte_ = 0;
        filled_ = 0;
    }
    // Bits not yet flushed sit in byte_, with filled_ counting them from 0 to 7 between calls.
    std::string out_;
    unsigned char byte_ = 0;
    int filled_ = 0;
};

void appendJpegSegment(std::string& out, unsigned char marker, const std::string& body)
{
    // The length that follows counts its own two bytes, so `body` must stay under 65534 bytes.
    out += {'\xff', static_cast<char>(marker)};
    out += static_cast<char>((body.size() + 2) >> 8);
    out += static_cast<char>((body.size() + 2) & 0xff);
    out += body;
}

} // namespace

std::string flatProgressiveJpeg(int width, int height, int components, int scans)
{
    // Blocks per component, rounded up per side. For example, 17 × 9 gives 3 × 2 = 6.
    const std::uint64_t blocks = static_cast<std::uint64_t>((width + 7) / 8) * ((height + 7) / 8);
    std::string jpeg = "\xff\xd8";
    // Quantization table 0 at 8-bit precision, every one of its 64 entries 1.
    appendJpegSegment(jpeg, 0xdb, std::string(1, '\0') + std::string(64, '\1'));
    // SOF2, the progressive frame: precision 8, then height and width in two bytes each, then the
    // component count.
    std::string frame = {8, static_cast<char>(height >> 8), static_cast<char>(height & 0xff),
                         static_cast<char>(width >> 8), static_cast<char>(width & 0xff), static_cast<char>(components)};
    // Each component gets 1 × 1 sampling and table 0, so every component has the same `blocks`
    // blocks.
    for (int c = 1; c <= components; ++c)
        frame += {static_cast<char>(c), 0x11, 0};
    appendJpegSegment(jpeg, 0xc2, frame);
    // DC table: the one code "0" for a difference of 0. AC table: fifteen
    // codes of four bits for the end-of-band runs EOB0 to EOB14.
    std::string dc = {0x00, 1};
    dc += std::string(15, '\0') + std::string(1, '\0');
    appendJpegSegment(jpeg, 0xc4, dc);
    // Table class 1 id 0. No codes of lengths 1 to 3, fifteen of length 4, then zero counts, then
    // the symbols. As canonical codes, EOBn's code is simply n in four bits.
    std::string ac = {0x10, 0, 0, 0, 15};
    ac += std::string(12, '\0');
    for (int run = 0; run <= 14; ++run)
        ac += static_cast<char>(run << 4);
    appendJpegSegment(jpeg, 0xc4, ac);

    // The first scan: the DC of every block of every component, interleaved.
    std::string dcScan = {static_cast<char>(components)};
    // Every component uses DC and AC table 0; the scan ends with Ss 0, Se 0 and Ah/Al 0.
    for (int c = 1; c <= components; ++c)
        dcScan += {static_cast<char>(c), 0};
    dcScan += {0, 0, 0};
    appendJpegSegment(jpeg, 0xda, dcScan);
    JpegBits dcBits;
    // A zero DC difference is the one-bit code "0" with no extra bits, one per block. For example,
    // 6 blocks and 3 components give 18 bits, written as 00 00 3f.
    for (std::uint64_t i = 0; i < blocks * components; ++i)
        dcBits.put(0, 1);
    jpeg += dcBits.finish();

    // Then each AC coefficient of each component on its own, first at point
    // transform 13 and refined down to 0: every block ends its band at once,
    // in runs of at most 32767 blocks.
    int written = 1;
    // At most 1 + components × 63 × 14 scans fit, e.g. 883 for one component. A `scans` of 0 or 1
    // gives the DC scan alone.
    for (int c = 1; c <= components && written < scans; ++c) {
        for (int k = 1; k <= 63 && written < scans; ++k) {
            for (int al = 13; al >= 0 && written < scans; --al, ++written) {
                // The first pass of each coefficient has Ah 0; each refinement has an Ah one above
                // its own Al.
                const int ah = al == 13 ? 0 : al + 1;
                // One component, tables 0/0, and a band of the single coefficient k.
                appendJpegSegment(jpeg, 0xda, {1, static_cast<char>(c), 0, static_cast<char>(k), static_cast<char>(k),
                                               static_cast<char>(ah << 4 | al)});
                JpegBits bits;
                for (std::uint64_t left = blocks; left > 0;) {
                    const std::uint64_t run = std::min<std::uint64_t>(left, 32767);
                    int n = 0;
                    // n is the floor of log2(run), and the n extra bits carry run − 2^n. For
                    // example, run 6 gives n 2 and extra bits 10, while 32767 gives n 14, the top
                    // symbol.
                    while ((std::uint64_t{2} << n) <= run)
                        ++n;
                    bits.put(static_cast<unsigned>(n), 4);
                    bits.put(static_cast<unsigned>(run - (std::uint64_t{1} << n)), n);
                    left -= run;
                }
                jpeg += bits.finish();
            }
        }
    }
    // Reached only when the loops ran out before `scans` was met.
    if (written < scans)
        throw std::invalid_argument("flatProgressiveJpeg: too many scans for the components");
    return jpeg + "\xff\xd9";
}

// Readable labels for naming test cases; a value outside the enum gets "".
const char* nameOf(JpegCoding coding)
{
    switch (coding) {
    case JpegCoding::Baseline:
        return "baseline";
    case JpegCoding::ScanPerComponent:
        return "a scan per component";
    case JpegCoding::Progressive:
        return "progressive";
    case JpegCoding::Arithmetic:
        return "arithmetic";
    }
    return "";
}

namespace {

// Compresses `width` x `height` pixels of four bytes each, in `space`, as a JPEG
// of libjpeg's defaults at `quality`; `configure` sets what the file differs in
// before its compression starts.
template <class Configure>
std::string compressedJpeg(const unsigned char* pixels, int width, int height, J_COLOR_SPACE space, int quality,
                           Configure configure)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // jpeg_mem_dest allocates and grows `out` and sets `size` when compression finishes; the bytes
    // are copied, then freed with free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    // The space is set before jpeg_set_defaults, which picks the file's colour space from it.
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    // TRUE limits quantization values to 8 bits, as baseline needs.
    jpeg_set_quality(&info, quality, TRUE);
    // Runs after the defaults and quality, so its settings are not overwritten, and before start,
    // after which they are fixed.
    configure(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // `pixels` holds width × 4 bytes per row, whatever the colour space.
        auto* row = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(info.next_scanline) * width * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string result(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return result;
}

} // namespace

std::string jpegOf(const RgbaBitmap& bitmap, JpegCoding coding)
{
    // Declared out here so that scan_info still points at live memory while compression reads it,
    // after the lambda has returned.
    jpeg_scan_info scans[3];
    return compressedJpeg(bitmap.pixels.data(), bitmap.width, bitmap.height, JCS_EXT_RGBA, 90,
                          [&](jpeg_compress_struct& info) {
                              switch (coding) {
                              case JpegCoding::Baseline:
                                  break;
                              case JpegCoding::ScanPerComponent:
                                  for (int c = 0; c < 3; ++c)
                                      scans[c] = {1, {c, 0, 0, 0}, 0, 63, 0, 0};
                                  info.scan_info = scans;
                                  info.num_scans = 3;
                                  break;
                              case JpegCoding::Progressive:
                                  jpeg_simple_progression(&info);
                                  break;
                              case JpegCoding::Arithmetic:
                                  info.arith_code = TRUE;
                                  break;
                              }
                          });
}

const char* nameOf(CmykCoding coding)
{
    switch (coding) {
    case CmykCoding::Plain:
        return "cmyk";
    case CmykCoding::Adobe:
        return "inverted cmyk with an Adobe marker";
    case CmykCoding::Ycck:
        return "ycck";
    }
    return "";
}

std::string cmykJpegOf(const RgbaBitmap& bitmap, CmykCoding coding, bool progressive)
{
    std::vector<unsigned char> inks;
    inks.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
        // For example, (200, 100, 0): most 200, black 55, inks 0, 127 and 255. Checking cyan's
        // partner, (255 − 127) × (255 − 55) / 255 ≈ 100 gives it back.
        const unsigned most = std::max({bitmap.pixels[i], bitmap.pixels[i + 1], bitmap.pixels[i + 2]});
        // Black takes what the three colours share; each ink the rest of its
        // colour's absence, so that (255 - ink) x (255 - black) / 255 gives it back.
        std::array<unsigned, 4> ink{0, 0, 0, 255 - most};
        // A black pixel has `most` 0, so its inks stay 0 with black 255, and no division by zero
        // occurs.
        for (int k = 0; k < 3 && most > 0; ++k)
            ink[std::size_t(k)] = 255 - (bitmap.pixels[i + std::size_t(k)] * 255 + most / 2) / most;
        // Plain keeps the values; Adobe and YCCK store each as 255 minus it.
        for (unsigned value : ink)
            inks.push_back(static_cast<unsigned char>(coding == CmykCoding::Plain ? value : 255 - value));
    }
    return compressedJpeg(inks.data(), bitmap.width, bitmap.height, JCS_CMYK, 95, [&](jpeg_compress_struct& info) {
        // Both set the Adobe marker; the plain file goes without.
        jpeg_set_colorspace(&info, coding == CmykCoding::Ycck ? JCS_YCCK : JCS_CMYK);
        info.write_Adobe_marker = coding != CmykCoding::Plain;
        if (progressive)
            jpeg_simple_progression(&info);
    });
}

std::string withExifOrientation(const std::string& jpeg, int code, bool bigEndian)
{
    std::string tiff;
    // Writes `bytes` bytes in the TIFF's chosen order.
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            tiff += static_cast<char>(value >> shift);
        }
    };
    // Byte order, the TIFF number 42, and the offset of the first IFD.
    tiff += bigEndian ? "MM" : "II";
    put(42, 2);
    put(8, 4);  // IFD0 right after the header
    // Two entries, as a camera writes more than the orientation: the picture's
    // width (a long), then the orientation (a short, left-aligned in its field).
    put(2, 2);
    put(0x0100, 2);
    put(4, 2);
    put(1, 4);
    put(4000, 4);
    put(0x0112, 2);
    put(3, 2);
    put(1, 4);
    // The code goes in unchecked, so a test can pass any value, valid or not.
    put(static_cast<std::uint32_t>(code), 2);
    put(0, 2);
    put(0, 4);  // no next IFD
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    std::string segment = "\xff\xe1";
    segment += static_cast<char>((body.size() + 2) >> 8);
    segment += static_cast<char>((body.size() + 2) & 0xff);
    segment += body;
    // The TIFF is 38 bytes, the body 44, and the length field 46. The segment goes right after
    // SOI, ahead of every other segment.
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

RgbaBitmap gradient(int width, int height)
{
    RgbaBitmap bitmap{width, height, {}};
    bitmap.pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    // Red runs 0 to 255 across and green 0 to 255 down; for width 8, x 3 gives 109. Blue wraps as
    // a byte, e.g. (x + y) 40 gives 280 → 24; alpha is always 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.pixels.insert(bitmap.pixels.end(),
                                 {static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1)),
                                  static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1)),
                                  static_cast<std::uint8_t>((x + y) * 7), 255});
    return bitmap;
}

namespace {

// A value of -1 to 1 for each point of a grid, the same for the same point and seed.
double latticeValue(int x, int y, unsigned seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
                      + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits map 0 to -1 and 65535 to 1.
    return static_cast<double>(h & 0xffff) / 32767.5 - 1.0;
}

// Smooth noise of one size: the grid's values, every `cell` pixels, blended
// between neighbours, across one row. The four values around a cell are
// taken once for the cell's pixels: hashing them for every pixel was most of
// the cost of a camera-sized picture.
void addNoiseRow(std::vector<double>& row, int y, int cell, double amplitude, unsigned seed)
{
    // The grid row above y and the fraction down the cell, eased by smoothstep. For example, cell
    // 4 and y 6 give gy 1, fy 0.5 and sy 0.5.
    const int gy = y / cell;
    const double fy = static_cast<double>(y % cell) / cell;
    const double sy = fy * fy * (3 - 2 * fy);
    const int width = static_cast<int>(row.size());
    // Grid columns until the row is covered; the last cell is cut short at the row's end.
    for (int gx = 0; gx * cell < width; ++gx) {
        const double topLeft = latticeValue(gx, gy, seed);
        const double topRight = latticeValue(gx + 1, gy, seed);
        const double bottomLeft = latticeValue(gx, gy + 1, seed);
        const double bottomRight = latticeValue(gx + 1, gy + 1, seed);
        for (int x = gx * cell, end = std::min(width, x + cell); x < end; ++x) {
            const double fx = static_cast<double>(x % cell) / cell;
            const double sx = fx * fx * (3 - 2 * fx);
            const double top = topLeft + sx * (topRight - topLeft);
            const double bottom = bottomLeft + sx * (bottomRight - bottomLeft);
            // Adds rather than sets, so the caller must reset the row for each new row.
            row[std::size_t(x)] += amplitude * (top + sy * (bottom - top));
        }
    }
}

} // namespace

RgbaBitmap cameraPhoto(int width, int height, unsigned seed)
{
    // Sizes of detail in pixels and how strong each is, in levels of 255:
    // light and shapes, then texture, then grain.
    struct Octave {
        int cell;
        double luma;
        double chroma;
    };
    // Fifteen layers per row in all: three per octave.
    constexpr Octave kOctaves[] = {{512, 60, 30}, {96, 49, 23}, {24, 49, 23}, {6, 49, 19}, {2, 39, 11}};
    RgbaBitmap bitmap{width, height, {}};
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<double> luma(static_cast<std::size_t>(width));
    std::vector<double> red(luma.size());
    std::vector<double> blue(luma.size());
    // Derived from the seed, so each seed always gives the same picture.
    std::uint32_t grain = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        // The rows are rebuilt from scratch for each y, since addNoiseRow only adds.
        std::fill(luma.begin(), luma.end(), 128.0);
        std::fill(red.begin(), red.end(), 0.0);
        std::fill(blue.begin(), blue.end(), 0.0);
        // Each layer gets its own seed, counting up from seed × 97, so luma, red and blue never
        // share noise.
        unsigned layer = seed * 97;
        for (const Octave& octave : kOctaves) {
            addNoiseRow(luma, y, octave.cell, octave.luma, ++layer);
            addNoiseRow(red, y, octave.cell, octave.chroma, ++layer);
            addNoiseRow(blue, y, octave.cell, octave.chroma, ++layer);
        }
        std::uint8_t* out = bitmap.pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            // The same -8 to 7 grain as photoLikePng, added to luma before colour is split.
            const double l = luma[std::size_t(x)] + static_cast<int>(grain >> 28) - 8;
            const double r = l + red[std::size_t(x)];
            const double b = l + blue[std::size_t(x)];
            // Green moves against the red and blue offsets.
            const double g = l - 0.5 * (red[std::size_t(x)] + blue[std::size_t(x)]);
            // Clamped to 0–255, then truncated to a byte.
            for (double channel : {r, g, b})
                *out++ = static_cast<std::uint8_t>(std::clamp(channel, 0.0, 255.0));
            *out++ = 255;
        }
    }
    return bitmap;
}

} // namespace platform::testing
