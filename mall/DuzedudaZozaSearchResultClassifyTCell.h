#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A row of the search results' drop-down list, made from its layout
// "DuzedudaZozaSearchResultClassifyTCell": a category shows its icon and name
// at the left, an order its name at the right.
class DuzedudaZozaSearchResultClassifyTCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "DuzedudaZozaSearchResultClassifyTCell";

    using platform::TableViewCell::TableViewCell;
    std::string className() const override { return "DuzedudaZozaSearchResultClassifyTCell"; }

    static std::shared_ptr<DuzedudaZozaSearchResultClassifyTCell> loadFromLayout();

    std::shared_ptr<platform::ImageView> iconImageView;
    std::shared_ptr<platform::Label> leftLabel;
    std::shared_ptr<platform::Label> rightLabel;
};
