#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace platform {
class Label;
}

// A collection cell of a centred title with a 2-point line under it, sized
// from the screen.
class MainClassCollectionViewCell : public platform::CollectionViewCell {
public:
    explicit MainClassCollectionViewCell(const platform::Rect& frame);
    std::string className() const override { return "MainClassCollectionViewCell"; }

    std::shared_ptr<platform::Label> label;
    // The underline; it has no colour of its own.
    std::shared_ptr<platform::View> myView;
};
