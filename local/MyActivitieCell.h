#pragma once

#include <memory>
#include <string>

#include "platform/ui/SwipeableTableViewCell.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A row of my activities, from the bundle layout "MyActivitieCell" (its first
// object): the activity's picture, title, description and venue in a 90-point
// row that can hold utility buttons behind its right edge.
class MyActivitieCell : public platform::SwipeableTableViewCell {
public:
    static constexpr const char* kLayoutName = "MyActivitieCell";
    static constexpr double kRowHeight = 90;

    using SwipeableTableViewCell::SwipeableTableViewCell;
    std::string className() const override { return "MyActivitieCell"; }

    // Adds the layout to the bundle once; later calls do nothing.
    static void registerLayout();

    std::shared_ptr<platform::ImageView> myActiveImgView;
    std::shared_ptr<platform::Label> myActivTitLab;
    std::shared_ptr<platform::Label> myActivDesLab;
    std::shared_ptr<platform::Label> myActivAddLab;
};
