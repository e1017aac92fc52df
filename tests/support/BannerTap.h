#pragma once

#include <memory>

#include "core/ScrollModel.h"

namespace platform {
class TapGestureRecognizer;
class View;
} // namespace platform

// A tap recogniser on a banner picture of the given index, as the banner cell
// hands it to its delegate, and the five lists of two banners.
struct BannerTap {
    explicit BannerTap(int index);

    std::shared_ptr<platform::View> picture;
    std::shared_ptr<platform::TapGestureRecognizer> tap;
    ScrollModel::Lists lists;
};
