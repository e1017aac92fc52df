/*
 * Builds and fills the shop tile of the search results. loadFromLayout gets the tile from the mall
 * layout bundle, whose builder places every subview at fixed spots in a 90-high row. setModel
 * keeps the shop record and copies its fields into those views. It leaves the tag slots to
 * showActivities and the stars to showGrade, and both reach their views through vectors gathered
 * on first use.
 */
#include "mall/ShopListCCell.h"

#include <algorithm>
#include <cstdio>

#include "core/CellParts.h"
#include "core/UIImageView_WebCache.h"
#include "mall/MallLayout.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Height of both the tile and its content view; every subview's vertical spot (5 to 86) fits
// inside it.
constexpr double kShopTileHeight = 90;
constexpr int kShopStars = 5;

std::shared_ptr<platform::ImageView> addShopTileImage(platform::View& parent, const platform::Rect& frame)
{
    auto image = std::make_shared<platform::ImageView>(frame);
    parent.addSubview(image);
    return image;
}

// The layout: the picture at the left; beside it the name, the tags, the
// stars with the spend, and the address with the distance at the right.
platform::LayoutBundle::Objects buildShopTileLayout()
{
    // Rows span the screen less insets of 10 at both sides, and the right-hand labels are measured
    // from this width.
    const double width = platform::Device::screenSize().width - 20;
    auto cell = std::make_shared<ShopListCCell>(platform::Rect{0, 0, width, kShopTileHeight});
    auto content = cell->contentView();
    content->setFrame({0, 0, width, kShopTileHeight});
    content->setBackgroundColor(platform::Color::white());
    const platform::Color dark = platform::Color::rgb255(50, 50, 50);
    const platform::Color grey = platform::Color::rgb255(150, 150, 150);

    // Aspect fill with clipping crops any picture to the 80-point square instead of stretching it.
    cell->displayImageView = addShopTileImage(*content, {0, 5, 80, 80});
    cell->displayImageView->setClipsToBounds(true);
    cell->displayImageView->setContentMode(platform::ContentMode::AspectFill);
    cell->titleLabel = CellParts::addLabel(*content, {90, 5, width - 90, 20}, 15, dark);
    cell->activity_1ImageView = addShopTileImage(*content, {90, 29, 18, 18});
    cell->activity_2ImageView = addShopTileImage(*content, {112, 29, 18, 18});
    cell->activity_3ImageView = addShopTileImage(*content, {134, 29, 18, 18});
    cell->grade_1ImageView = addShopTileImage(*content, {90, 52, 12, 12});
    cell->grade_2ImageView = addShopTileImage(*content, {104, 52, 12, 12});
    cell->grade_3ImageView = addShopTileImage(*content, {118, 52, 12, 12});
    cell->grade_4ImageView = addShopTileImage(*content, {132, 52, 12, 12});
    cell->grade_5ImageView = addShopTileImage(*content, {146, 52, 12, 12});
    cell->averagePriceLabel = CellParts::addLabel(*content, {166, 50, width - 166, 16}, 12, grey);
    // The address stops 70 short of the right edge, where the right-aligned distance sits. On a
    // 375-wide screen the width is 355, so the address runs from 90 to 285 and the distance from
    // 285 to 355.
    cell->addressLabel = CellParts::addLabel(*content, {90, 70, width - 160, 16}, 12, grey);
    cell->distanceLabel = CellParts::addLabel(*content, {width - 70, 70, 70, 16}, 12, grey);
    cell->distanceLabel->setTextAlignment(platform::TextAlignment::Right);
    return {cell};
}

} // namespace

std::shared_ptr<ShopListCCell> ShopListCCell::loadFromLayout()
{
    auto cell = MallLayout::load<ShopListCCell>(kLayoutName, buildShopTileLayout);
    return cell ? cell : BaseCollectionViewCell::create<ShopListCCell>();
}

const std::vector<std::shared_ptr<platform::ImageView>>& ShopListCCell::activityImageViews()
{
    // Gathered once, on the first call after the layout has set the slots; every later call
    // returns the same vector.
    if (activityImageViews_.empty())
        activityImageViews_ = {activity_1ImageView, activity_2ImageView, activity_3ImageView};
    return activityImageViews_;
}

const std::vector<std::shared_ptr<platform::ImageView>>& ShopListCCell::gradeImageViews()
{
    if (gradeImageViews_.empty())
        gradeImageViews_ = {grade_1ImageView, grade_2ImageView, grade_3ImageView, grade_4ImageView, grade_5ImageView};
    return gradeImageViews_;
}

// Codes are compared as whole texts, so " 1" or "01" gets no image and its slot is hidden.
std::string ShopListCCell::activityImageName(const std::string& code)
{
    if (code == "1")
        return "hui";
    if (code == "2")
        return "re";
    if (code == "3")
        return "zhe";
    if (code == "4")
        return "quan";
    return {};
}

std::string ShopListCCell::distanceText(const nlohmann::json& metres)
{
    const float distance = platform::json::floatValue(platform::json::textValue(metres));
    // Under 100 metres no figure is shown. For example, 85 gives "<100米"; 1234 gives 1234 / 1000 =
    // 1.234, printed "1.2千米"; 100 gives "0.1千米".
    if (distance / 100 < 1)
        return "<100米";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f千米", static_cast<double>(distance / 1000));
    return text;
}

void ShopListCCell::setModel(std::shared_ptr<DuzedudaZozaSearchShopsListModel> model)
{
    model_ = std::move(model);
    if (!model_ || !titleLabel)
        return;
    UIImageView_WebCache::setImageWithURL(displayImageView, platform::json::textValue(model_->Image));
    titleLabel->setText(platform::json::textValue(model_->Name));
    showActivities();
    showGrade();
    averagePriceLabel->setText("人均：¥" + platform::json::textValue(model_->AvgConsumption));
    addressLabel->setText(platform::json::textValue(model_->Address));
    distanceLabel->setText(distanceText(model_->Distance));
}

void ShopListCCell::showActivities()
{
    const auto& slots = activityImageViews();
    std::vector<std::string> pieces;
    // Tags arrive as one comma-separated text of codes, and a null field hides every slot. For
    // example, "1,3" shows hui and zhe in the first two slots and hides the third.
    if (!model_->ImageIco.is_null())
        pieces = platform::text::split(platform::json::textValue(model_->ImageIco), ",");
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A slot shows a known tag only: a slot of an unknown code or past the
        // last tag is hidden, so a reused tile never keeps another shop's tag.
        const std::string name = i < pieces.size() ? activityImageName(pieces[i]) : std::string();
        slots[i]->setHidden(name.empty());
        if (!name.empty())
            slots[i]->setImage(platform::Image::named(name));
    }
}

void ShopListCCell::showGrade()
{
    // Every star is set on each call, so a reused tile drops the last shop's rating. Grade 3
    // lights stars one to three and leaves four and five plain; 0 or less lights none, and 5 or
    // more lights all five.
    const int grade = platform::json::intValue(model_->Grade);
    const auto& stars = gradeImageViews();
    for (int i = 0; i < kShopStars; ++i)
        stars[static_cast<std::size_t>(i)]->setImage(platform::Image::named(i < grade ? "star_highlighted" : "star_normal"));
}
