#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class DuzedudaZozaSearchShopsListModel;

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The row of the favourite shops and goods. The shop row shows the picture,
// the name, five grade stars, up to three tag icons, the spend per person, the
// address and the distance; the goods row the picture, the title and the
// price. Each kind is reused under its own identifier, and a reused row is put
// back as it was made (stars grey, tag icons hidden) before it is filled.
class MyCollectShopCell : public platform::TableViewCell {
public:
    enum class Kind { Shop, Goods };
    static constexpr double kShopHeight = 90;
    static constexpr double kGoodsHeight = 140;

    explicit MyCollectShopCell(Kind kind);
    std::string className() const override { return "MyCollectShopCell"; }

    static std::string reuseIdentifierOf(Kind kind);
    Kind kind() const { return kind_; }

    // Fills the row from the record: the shop row with every part, the goods
    // row with its picture, title and price. A missing address or distance
    // shows an empty text.
    void fill(const DuzedudaZozaSearchShopsListModel& record);
    void prepareForReuse() override;

    std::shared_ptr<platform::ImageView> shopImgView;
    std::shared_ptr<platform::Label> shopNameLab;
    std::shared_ptr<platform::Label> shopAddLab;
    std::shared_ptr<platform::Label> shopDistLab;
    std::shared_ptr<platform::Label> shopAvgLab;
    std::array<std::shared_ptr<platform::ImageView>, 5> shopGradeImgViews;
    std::array<std::shared_ptr<platform::ImageView>, 3> shopTagImgViews;

private:
    void resetMarks();

    Kind kind_;
};
