#pragma once

#include <memory>

namespace platform {

class Image;

// What the image picker hands over: the picture as taken or chosen and, when
// editing is allowed, the picture as the user framed it.
struct PickedMedia {
    std::shared_ptr<Image> originalImage;
    std::shared_ptr<Image> editedImage;
};

} // namespace platform
