#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace platform {
class Button;
}

// A picture-button cell made from a layout: the layout sets its button, and
// configureSubviews, run once the layout is loaded, adds nothing of its own.
class BaseSingleImageCCell : public platform::CollectionViewCell {
public:
    using platform::CollectionViewCell::CollectionViewCell;
    std::string className() const override { return "BaseSingleImageCCell"; }

    void awakeFromNib() override;
    virtual void configureSubviews() {}

    std::shared_ptr<platform::Button> imageButton;
};
