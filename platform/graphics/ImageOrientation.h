#pragma once

namespace platform {

// How an image's stored pixels are turned to show it upright, numbered as the
// phone numbers them. Each has an EXIF code (1 to 8), used by camera files.
enum class ImageOrientation : int {
    Up = 0,            // EXIF 1: as stored
    Down = 1,          // EXIF 3: turned by 180 degrees
    Left = 2,          // EXIF 8: turned a quarter counter-clockwise
    Right = 3,         // EXIF 6: turned a quarter clockwise
    UpMirrored = 4,    // EXIF 2: mirrored left to right
    DownMirrored = 5,  // EXIF 4: mirrored top to bottom
    LeftMirrored = 6,  // EXIF 5: mirrored across the main diagonal
    RightMirrored = 7, // EXIF 7: mirrored across the other diagonal
};

// The orientation of an EXIF code; codes outside 1 to 8 mean Up.
ImageOrientation orientationFromExif(int code);
int exifCode(ImageOrientation orientation);
// Whether showing the image upright swaps its width and height.
bool swapsSides(ImageOrientation orientation);

} // namespace platform
