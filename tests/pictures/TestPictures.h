#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/RgbaBitmap.h"

// Pictures the tests and benchmarks make themselves: files in every layout and
// coding the decoders take, and hostile files built to cost memory or to end
// early, as a server could send them.
namespace platform::testing {

// One PNG chunk: its length, type, body and checksum.
std::string pngChunk(std::string_view type, std::string_view body);
// `png` with `chunks` put right after its header chunk.
std::string withChunksAfterHeader(const std::string& png, std::string_view chunks);

// A PNG written by libpng's own writer from rows already in the file's sample
// layout (`rows`: height rows of the packed samples, no filter bytes).
struct PngLayout {
    int width = 1;
    int height = 1;
    int colorType = 0;  // libpng's PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    double gamma = 0;            // file gamma of a gAMA chunk; 0 writes none
    int paletteEntries = 0;      // palette pictures: entries of PLTE, each with an alpha in tRNS
};
std::string pngOf(const PngLayout& layout, std::span<const std::uint8_t> rows);

// A valid eight-bit RGBA PNG of fully transparent pixels: millions of them fit in
// a few kilobytes.
std::string blankPng(int width, int height);
// An opaque eight-bit RGB PNG like a photograph: smooth fields of colour under a
// fine grain, so that no two rows are alike and the data compresses as a
// camera's picture does (libpng's adaptive filters, its default level).
std::string photoLikePng(int width, int height);
// A small valid PNG preceded by `count` zTXt chunks of `textBytes` of text each.
std::string manyTextPng(int count, std::size_t textBytes);
// A small PNG with a chunk of `type` that declares `declaredLength` bytes and holds twelve.
std::string hugeChunkPng(std::string_view type, std::uint32_t declaredLength);
// `png` with its header declaring another size (its data unchanged).
std::string withDeclaredSize(std::string png, std::uint32_t width, std::uint32_t height);
// A small valid PNG or JPEG whose header claims another size, with the data of the small one.
std::string pngClaiming(std::uint32_t width, std::uint32_t height);
std::string jpegClaiming(std::uint16_t width, std::uint16_t height);

enum class JpegCoding {
    Baseline,            // sequential Huffman, one interleaved scan
    ScanPerComponent,    // sequential Huffman, each colour component in a scan of its own
    Progressive,
    Arithmetic,
};
const char* nameOf(JpegCoding coding);
std::string jpegOf(const RgbaBitmap& bitmap, JpegCoding coding);

// A JPEG of four inks: the picture's colours as cyan, magenta, yellow and
// black (black taking what the three share), coded as the named kind of file.
enum class CmykCoding {
    Plain,    // CMYK as it is, without an Adobe marker, as print tools write it
    Adobe,    // inverted CMYK (255 for no ink) with an Adobe marker, as photo editors write it
    Ycck,     // YCCK with an Adobe marker: the inverted inks, their colour transformed
};
const char* nameOf(CmykCoding coding);
std::string cmykJpegOf(const RgbaBitmap& bitmap, CmykCoding coding, bool progressive = false);

// `jpeg` with EXIF data right after its start that gives the orientation
// `code` (1 to 8; another value is written as it is), in big- or
// little-endian TIFF.
std::string withExifOrientation(const std::string& jpeg, int code, bool bigEndian = true);

// A valid progressive JPEG of one flat grey (every coefficient zero) with
// `components` components of full resolution (1 grey, 3 colour) and `scans`
// scans, from 1 to 1 + 882 per component: its data is a few bits a block for
// the first scan and a few bytes for each other, so a picture of 25 million
// pixels and hundreds of scans fits in a few hundred kilobytes, and it is
// written without encoding a pixel.
std::string flatProgressiveJpeg(int width, int height, int components, int scans);

// A picture with colour and alpha changing across it, so that every row differs.
RgbaBitmap gradient(int width, int height);

// An opaque picture with a photograph's spread of detail at every scale:
// smooth fields of light, shapes and texture at a few sizes down to a few
// pixels, and a fine grain, each channel partly its own, so that a coarse
// JPEG pass keeps much of it, as it does of a camera's photo: at 4032 x
// 3024, taken through the tip form's JPEG at quality 0.1 and 0.9 scaling,
// its PNG takes about 1.7 bytes a pixel, as a real photograph's does.
// `seed` makes another picture of the same kind.
RgbaBitmap cameraPhoto(int width, int height, unsigned seed = 1);

} // namespace platform::testing
