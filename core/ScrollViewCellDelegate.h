#pragma once

#include "core/ScrollModel.h"

namespace platform {
class GestureRecognizer;
}

// What the banner cell reports to the screen that shows it.
class ScrollViewCellDelegate {
public:
    virtual ~ScrollViewCellDelegate() = default;

    // A tap on a banner picture: the recogniser's view carries the tag 201 plus
    // the banner's index in the lists; `array` holds the cell's five lists.
    virtual void handleImageAction(platform::GestureRecognizer& tap, const ScrollModel::Lists& array)
    {
        (void)tap;
        (void)array;
    }
};
