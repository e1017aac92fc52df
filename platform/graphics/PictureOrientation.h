#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics/ImageOrientation.h"
#include "platform/graphics/RgbaBitmap.h"

// A picture file's own orientation, and its stored pixels turned upright as
// they are decoded, so that a decoded picture is shown as the phone shows it.
namespace platform {

// The size of a picture of `stored` pixels shown upright (or the size stored
// for an upright one: turning a size there and back is the same swap).
PixelSize uprightSize(PixelSize stored, ImageOrientation orientation);

// The orientation tag of a JPEG's EXIF data (the first APP1 segment that
// starts "Exif", before the first scan, IFD0's tag 0x0112), as the camera
// wrote it; Up where there is none or it cannot be read. Untrusted input:
// reads nothing outside `jpeg`.
ImageOrientation jpegExifOrientation(std::string_view jpeg);

// Writes row `y` of a picture of `stored` pixels (four bytes a pixel) where it
// shows in `upright`, a bitmap of uprightSize(stored, orientation).
void placeRowUpright(ImageOrientation orientation, PixelSize stored, int y, const std::uint8_t* row,
                     RgbaBitmap& upright);

} // namespace platform
