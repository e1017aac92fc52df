/*
 * Converts between orientations and EXIF codes through one table indexed by the enum's value, and
 * says which orientations swap width and height.
 */
#include "platform/graphics/ImageOrientation.h"

namespace platform {

namespace {
// EXIF code by the phone's orientation number.
constexpr int kExifCodes[] = {1, 3, 8, 6, 2, 4, 5, 7};
}

ImageOrientation orientationFromExif(int code)
{
    // Searches the table in order, so EXIF 6 is found at index 3, which is Right.
    for (int i = 0; i < 8; ++i)
        if (kExifCodes[i] == code)
            return static_cast<ImageOrientation>(i);
    return ImageOrientation::Up;
}

int exifCode(ImageOrientation orientation)
{
    int index = static_cast<int>(orientation);
    // Values outside the enum's range give 1.
    return index >= 0 && index < 8 ? kExifCodes[index] : 1;
}

bool swapsSides(ImageOrientation orientation)
{
    switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

} // namespace platform
