#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A row of the local service directory: the entry's picture beside its name,
// numbers and address. It comes from the bundle layout "FoundClassifyCell",
// whose first object it is.
class FoundClassifyCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "FoundClassifyCell";

    using TableViewCell::TableViewCell;
    std::string className() const override { return "FoundClassifyCell"; }

    // Adds the layout to the bundle once; later calls do nothing.
    static void registerLayout();

    std::shared_ptr<platform::ImageView> foundCImgView;
    std::shared_ptr<platform::Label> foundCTitLab;
    std::shared_ptr<platform::Label> foundCPhoneLab;
    std::shared_ptr<platform::Label> foundCAddLab;
};
