#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The cell of every row of the discover tab, the third object of the bundle
// layout "FoundViewCell". The tab uses it only to carry a block view; its
// outlets, three news tiles and one activity row, stay empty.
class FoundViewCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "FoundViewCell";
    // The cell's place among the layout's objects.
    static constexpr std::size_t kLayoutIndex = 2;

    using TableViewCell::TableViewCell;
    std::string className() const override { return "FoundViewCell"; }

    // Adds the layout to the bundle once; later calls do nothing.
    static void registerLayout();

    std::shared_ptr<platform::ImageView> newsImgView1;
    std::shared_ptr<platform::Label> newsTitLab1;
    std::shared_ptr<platform::ImageView> newsImgView2;
    std::shared_ptr<platform::Label> newsTitLab2;
    std::shared_ptr<platform::ImageView> newsImgView3;
    std::shared_ptr<platform::Label> newsTitLab3;
    std::shared_ptr<platform::ImageView> activeImgView;
    std::shared_ptr<platform::Label> activeTitLab;
    std::shared_ptr<platform::Label> activeDesLab;
    std::shared_ptr<platform::Label> activeAddLab;
};
