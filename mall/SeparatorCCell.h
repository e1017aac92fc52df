#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"

// The one-point line between two rows of goods tiles, made from its layout
// "SeparatorCCell". The lists register it under its class name.
class SeparatorCCell : public BaseCollectionViewCell {
public:
    static constexpr const char* kLayoutName = "SeparatorCCell";

    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "SeparatorCCell"; }

    // A new cell from the layout.
    static std::shared_ptr<SeparatorCCell> loadFromLayout();

    std::shared_ptr<platform::View> separatorView;
};
