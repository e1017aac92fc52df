#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"

namespace platform {
class Button;
}

// A cell of one picture button, which its subclasses frame and fill.
class SingleImageCCell : public BaseCollectionViewCell {
public:
    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "SingleImageCCell"; }

    void configureSubviews() override;

    std::shared_ptr<platform::Button> imageButton;
};
