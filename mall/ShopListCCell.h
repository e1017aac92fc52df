#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseCollectionViewCell.h"
#include "mall/DuzedudaZozaSearchShopsListModel.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A shop tile of the search results, made from its layout "ShopListCCell":
// the shop's picture and name, up to three activity tags, five rating stars,
// the spend per person, the address and the distance from the reader.
class ShopListCCell : public BaseCollectionViewCell {
public:
    static constexpr const char* kLayoutName = "ShopListCCell";

    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "ShopListCCell"; }

    // A new tile from the layout.
    static std::shared_ptr<ShopListCCell> loadFromLayout();

    const std::shared_ptr<DuzedudaZozaSearchShopsListModel>& model() const { return model_; }
    // Fills the tile; a null record is only kept.
    void setModel(std::shared_ptr<DuzedudaZozaSearchShopsListModel> model);

    // The three tag slots and the five stars, in order.
    const std::vector<std::shared_ptr<platform::ImageView>>& activityImageViews();
    const std::vector<std::shared_ptr<platform::ImageView>>& gradeImageViews();

    // The bundle image of a tag code ("1" to "4"), or nothing for another code.
    static std::string activityImageName(const std::string& code);
    // The distance as the tile shows it: "<100米" under 100 metres, else
    // kilometres with one decimal ("1.2千米").
    static std::string distanceText(const nlohmann::json& metres);

    std::shared_ptr<platform::ImageView> displayImageView;
    std::shared_ptr<platform::Label> titleLabel;
    std::shared_ptr<platform::ImageView> activity_1ImageView;
    std::shared_ptr<platform::ImageView> activity_2ImageView;
    std::shared_ptr<platform::ImageView> activity_3ImageView;
    std::shared_ptr<platform::ImageView> grade_1ImageView;
    std::shared_ptr<platform::ImageView> grade_2ImageView;
    std::shared_ptr<platform::ImageView> grade_3ImageView;
    std::shared_ptr<platform::ImageView> grade_4ImageView;
    std::shared_ptr<platform::ImageView> grade_5ImageView;
    std::shared_ptr<platform::Label> averagePriceLabel;
    std::shared_ptr<platform::Label> addressLabel;
    std::shared_ptr<platform::Label> distanceLabel;

private:
    void showActivities();
    void showGrade();

    std::shared_ptr<DuzedudaZozaSearchShopsListModel> model_;
    std::vector<std::shared_ptr<platform::ImageView>> activityImageViews_;
    std::vector<std::shared_ptr<platform::ImageView>> gradeImageViews_;
};
