#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A row of the exchange records, 130 points high: the goods picture beside its
// name and, under the name, the coin icon and the coins paid. It comes from
// the bundle layout "MyRecordCell", whose first object it is; when the layout
// wakes it, the icon and the price take the theme colour.
class MyRecordCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "MyRecordCell";
    static constexpr double kRowHeight = 130;

    using TableViewCell::TableViewCell;
    std::string className() const override { return "MyRecordCell"; }

    // A new row from the layout, which is added to the bundle on first use.
    static std::shared_ptr<MyRecordCell> loadFromLayout();

    void awakeFromNib() override;

    std::shared_ptr<platform::ImageView> recordImgView;
    std::shared_ptr<platform::Label> recordTitLab;
    std::shared_ptr<platform::Label> recordPreLab;
    // The coin icon beside the price; the row's content view owns it.
    std::weak_ptr<platform::ImageView> recordPreView;
};
