#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"

namespace platform {
class Button;
}

// One hot word of the mall search's grid, made from its layout
// "HotSearchCCell": a button over the cell that shows the word. The button
// takes no touches, so a tap selects the grid's item.
class HotSearchCCell : public BaseCollectionViewCell {
public:
    static constexpr const char* kLayoutName = "HotSearchCCell";

    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "HotSearchCCell"; }

    static std::shared_ptr<HotSearchCCell> loadFromLayout();
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<platform::Button> displayButton;
};
