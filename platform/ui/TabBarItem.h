#pragma once

#include <memory>
#include <string>

namespace platform {

class Image;

// How a screen shows in the tab bar. Images are drawn as templates (tinted by the
// bar) unless drawn as they are.
struct TabBarItem {
    std::string title;
    std::shared_ptr<Image> image;
    std::shared_ptr<Image> selectedImage;
    bool imagesAsTemplates = true;
    std::string badgeValue;
    int tag = 0;
};

} // namespace platform
