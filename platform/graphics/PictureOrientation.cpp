/*
 * Finds a JPEG's EXIF orientation and places decoded rows where the upright picture shows them.
 * jpegExifOrientation walks marker segments up to the first scan and hands the TIFF data of an
 * Exif APP1 segment to tiffOrientation. tiffOrientation reads the first IFD through TiffReader,
 * which reads numbers in either byte order; every read is checked against the data, and anything
 * unexpected gives Up. placeRowUpright writes one stored row into a bitmap that already has the
 * upright size.
 */
#include "platform/graphics/PictureOrientation.h"

#include <cstring>

namespace platform {

namespace {

// A TIFF structure's numbers, in the byte order its header names.
class TiffReader {
public:
    explicit TiffReader(std::string_view tiff) : tiff_(tiff), bigEndian_(tiff.starts_with("MM")) {}

    bool valid() const
    {
        // Eight bytes: the byte-order mark, 42 in that order, then the first IFD's offset.
        return tiff_.size() >= 8 && (tiff_.starts_with("MM") || tiff_.starts_with("II")) && number(2, 2) == 42;
    }
    // The sums are 64-bit, so a file offset near 2^32 plus a length cannot wrap past the check.
    bool has(std::uint64_t at, std::uint64_t bytes) const { return at + bytes <= tiff_.size(); }
    // `bytes` (2 or 4) at `at`, which the caller has checked with has().
    std::uint32_t number(std::size_t at, int bytes) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            // For example, bytes 2A 00 give 42 in II order and 10752 in MM order.
            const std::uint32_t byte = static_cast<unsigned char>(tiff_[at + (bigEndian_ ? i : bytes - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

private:
    std::string_view tiff_;
    bool bigEndian_;
};

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTiffShort = 3;

ImageOrientation tiffOrientation(std::string_view tiff)
{
    const TiffReader reader(tiff);
    if (!reader.valid())
        return ImageOrientation::Up;
    const std::uint64_t ifd = reader.number(4, 4);
    if (!reader.has(ifd, 2))
        return ImageOrientation::Up;
    const std::uint32_t entries = reader.number(ifd, 2);
    // Twelve-byte entries follow the two-byte count (tag, type, count, value), and the walk stops
    // at the first entry that runs past the data.
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = ifd + 2 + 12 * std::uint64_t{i};
        if (!reader.has(entry, 12))
            break;
        if (reader.number(entry, 2) != kOrientationTag)
            continue;
        // One short, held in the entry's value field.
        if (reader.number(entry + 2, 2) != kTiffShort || reader.number(entry + 4, 4) != 1)
            return ImageOrientation::Up;
        // A SHORT sits in the first two bytes of the value field in either byte order.
        return orientationFromExif(static_cast<int>(reader.number(entry + 8, 2)));
    }
    return ImageOrientation::Up;
}

} // namespace

PixelSize uprightSize(PixelSize stored, ImageOrientation orientation)
{
    return swapsSides(orientation) ? PixelSize{stored.height, stored.width} : stored;
}

ImageOrientation jpegExifOrientation(std::string_view jpeg)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    if (jpeg.size() < 4 || at(0) != 0xff || at(1) != 0xd8)
        return ImageOrientation::Up;
    std::size_t i = 2;
    while (i + 3 < jpeg.size() && at(i) == 0xff) {
        const unsigned marker = at(i + 1);
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        // The EXIF data comes before the picture's data: a scan or the end ends the search.
        if (marker == 0xda || marker == 0xd9)
            break;
        // TEM and RST0 to RST7 have no length field.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's, so the body is length - 2
        // bytes starting at i + 4.
        const std::size_t length = static_cast<std::size_t>(at(i + 2)) << 8 | at(i + 3);
        if (length < 2 || i + 2 + length > jpeg.size())
            break;
        const std::string_view body = jpeg.substr(i + 4, length - 2);
        static constexpr std::string_view kExifHeader("Exif\0\0", 6);
        if (marker == 0xe1 && body.starts_with(kExifHeader))
            return tiffOrientation(body.substr(kExifHeader.size()));
        i += 2 + length;
    }
    return ImageOrientation::Up;
}

void placeRowUpright(ImageOrientation orientation, PixelSize stored, int y, const std::uint8_t* row,
                     RgbaBitmap& upright)
{
    const int w = stored.width;
    const int h = stored.height;
    const std::size_t stride = static_cast<std::size_t>(upright.width) * 4;
    std::uint8_t* pixels = upright.pixels.data();
    // These two orientations keep each row whole, with DownMirrored flipping top to bottom, so the
    // row is copied in one go.
    if (orientation == ImageOrientation::Up || orientation == ImageOrientation::DownMirrored) {
        const int to = orientation == ImageOrientation::Up ? y : h - 1 - y;
        std::memcpy(pixels + to * stride, row, static_cast<std::size_t>(w) * 4);
        return;
    }
    // Where the pixel (x, y) lands: column and row of the upright picture.
    for (int x = 0; x < w; ++x, row += 4) {
        int ux = x, uy = y;
        switch (orientation) {
        case ImageOrientation::Down: ux = w - 1 - x; uy = h - 1 - y; break;
        case ImageOrientation::UpMirrored: ux = w - 1 - x; break;
        // For example, with stored w 4 and h 3, pixel (0, 0) lands at column 2, row 0: the
        // top-right of the 3 by 4 upright picture.
        case ImageOrientation::Right: ux = h - 1 - y; uy = x; break;
        case ImageOrientation::Left: ux = y; uy = w - 1 - x; break;
        case ImageOrientation::LeftMirrored: ux = y; uy = x; break;
        case ImageOrientation::RightMirrored: ux = h - 1 - y; uy = w - 1 - x; break;
        default: break;
        }
        std::memcpy(pixels + static_cast<std::size_t>(uy) * stride + static_cast<std::size_t>(ux) * 4, row, 4);
    }
}

} // namespace platform
