#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"

namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform

// What the blocks of the discover tab share: their greys, the coloured header
// over a block, the white card on a grey strip, and how their pictures load.
class FoundBlockParts {
public:
    static platform::Color grey(double level) { return platform::Color::rgb255(level, level, level); }

    // The block's title at the card's top left, 12 points in the theme colour.
    static std::shared_ptr<platform::Label> addHeader(platform::View& parent, const std::string& title);
    // Turns the block grey and lays a white card over all of it below a
    // 5-point strip, which parts it from the row above; the card is returned.
    static std::shared_ptr<platform::View> addCard(platform::View& block);
    // A remote picture with the loader's own placeholder until it comes.
    static void loadPicture(const std::shared_ptr<platform::ImageView>& imageView, const std::string& url);
};
