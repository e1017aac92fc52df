/*
 * Builds the favourites row in one of two layouts, shop or goods, chosen once in the constructor
 * and kept in kind_. The constructor sizes and places every view from the screen width but adds
 * only the views its kind shows. resetMarks returns the stars and tag icons to their starting
 * look, both at construction and in prepareForReuse, so fill can assume grey stars and hidden
 * tags. fill then sets the texts and marks from one record; the goods layout stops after its
 * picture, title and price.
 */
#include "user/MyCollectShopCell.h"

#include <algorithm>

#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "mall/DuzedudaZozaSearchShopsListModel.h"
#include "mall/ShopListCCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kCollectStarNormal = "star_normal";
constexpr const char* kCollectStarHighlighted = "star_highlighted";
const platform::Color kCollectTextGrey = platform::Color::rgb255(50, 50, 50);
const platform::Color kCollectValueGrey = platform::Color::rgb255(105, 105, 105);

// Makes a label in the given frame with a system font of the given size and the given text colour;
// the caller adds it to the view.
std::shared_ptr<platform::Label> collectLabel(const platform::Rect& frame, double size, const platform::Color& color)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(platform::Font::system(size));
    label->setTextColor(color);
    return label;
}

} // namespace

std::string MyCollectShopCell::reuseIdentifierOf(Kind kind)
{
    // Each kind gets its own reuse pool, so a dequeued row always has the layout of the kind it
    // was asked for.
    return kind == Kind::Shop ? "Cell" : "GoodsCell";
}

MyCollectShopCell::MyCollectShopCell(Kind kind)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifierOf(kind)), kind_(kind)
{
    const double width = platform::Device::screenSize().width;
    const bool shop = kind == Kind::Shop;
    shopImgView = std::make_shared<platform::ImageView>(shop ? platform::Rect{10, 10, 90, 70}
                                                              : platform::Rect{10, 10, 160, 120});
    // With a 375-wide screen the shop name spans 110 to 365 and the goods title spans 180 to 365,
    // a width of 185.
    const double textX = shop ? 110 : 180;
    shopNameLab = collectLabel({textX, 8, width - textX - 10, shop ? 20.0 : 44.0}, 16, kCollectTextGrey);
    shopNameLab->setNumberOfLines(shop ? 1 : 2);
    shopAvgLab = collectLabel({textX, shop ? 50.0 : 100.0, 150, 18}, 14, RQAppDelegate::getChooseColor());
    shopAddLab = collectLabel({textX, 70, width - textX - 90, 16}, 12, kCollectValueGrey);
    shopDistLab = collectLabel({width - 90, 70, 80, 16}, 12, kCollectValueGrey);
    shopDistLab->setTextAlignment(platform::TextAlignment::Right);
    // The five stars sit 15 apart from textX: 110, 125, 140, 155 and 170 in a shop row.
    for (std::size_t i = 0; i < shopGradeImgViews.size(); ++i)
        shopGradeImgViews[i] = std::make_shared<platform::ImageView>(platform::Rect{textX + 15.0 * i, 32, 13, 13});
    // The three tag icons start 85 right of textX and sit 20 apart: 195, 215 and 235 in a shop
    // row.
    for (std::size_t i = 0; i < shopTagImgViews.size(); ++i)
        shopTagImgViews[i] = std::make_shared<platform::ImageView>(platform::Rect{textX + 85 + 20.0 * i, 31, 16, 16});
    // Both kinds show these three views.
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{shopImgView, shopNameLab, shopAvgLab})
        contentView()->addSubview(view);
    // The goods row has only its picture, title and price.
    if (shop) {
        contentView()->addSubview(shopAddLab);
        contentView()->addSubview(shopDistLab);
        for (const auto& star : shopGradeImgViews)
            contentView()->addSubview(star);
        for (const auto& tag : shopTagImgViews)
            contentView()->addSubview(tag);
    }
    // A new row starts with the same look that prepareForReuse gives a reused one.
    resetMarks();
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void MyCollectShopCell::resetMarks()
{
    for (const auto& star : shopGradeImgViews)
        star->setImage(platform::Image::named(kCollectStarNormal));
    for (const auto& tag : shopTagImgViews) {
        tag->setImage(nullptr);
        tag->setHidden(true);
    }
}

void MyCollectShopCell::prepareForReuse()
{
    platform::TableViewCell::prepareForReuse();
    // Stops any image still loading for the previous record before the picture is cleared.
    UIImageView_WebCache::cancelCurrentImageLoad(*shopImgView);
    shopImgView->setImage(nullptr);
    for (const auto& label : {shopNameLab, shopAddLab, shopDistLab, shopAvgLab})
        label->setText("");
    resetMarks();
}

void MyCollectShopCell::fill(const DuzedudaZozaSearchShopsListModel& record)
{
    namespace json = platform::json;
    UIImageView_WebCache::setImageWithURL(shopImgView, json::textValue(record.Image));
    shopNameLab->setText(json::textValue(record.Name));
    if (kind_ == Kind::Goods) {
        shopAvgLab->setText("￥" + json::textValue(record.AvgConsumption));
        return;
    }
    shopAvgLab->setText("人均:￥" + json::textValue(record.AvgConsumption));
    shopAddLab->setText(json::textValue(record.Address));
    const std::string distance = json::textValue(record.Distance);
    // A distance of "120" shows as "< 120米"; an empty distance leaves the label empty.
    shopDistLab->setText(distance.empty() ? std::string() : "< " + distance + "米");

    const std::string codes = json::textValue(record.ImageIco);
    if (!codes.empty()) {
        // Only as many tags as the row has icons are shown: "1,2,3,4" fills three icons and drops
        // the fourth. Icons without a code stay hidden from resetMarks.
        const auto pieces = platform::text::split(codes, ",");
        for (std::size_t i = 0; i < std::min(pieces.size(), shopTagImgViews.size()); ++i) {
            // An unknown code shows the icon as it was.
            shopTagImgViews[i]->setHidden(false);
            if (auto name = ShopListCCell::activityImageName(pieces[i]); !name.empty())
                shopTagImgViews[i]->setImage(platform::Image::named(name));
        }
    }
    // Stars start grey, so only the first `grade` turn highlighted; a grade of 7 lights all five
    // and a negative one lights none.
    const int grade = std::clamp(json::intValue(record.Grade), 0, static_cast<int>(shopGradeImgViews.size()));
    for (int i = 0; i < grade; ++i)
        shopGradeImgViews[static_cast<std::size_t>(i)]->setImage(platform::Image::named(kCollectStarHighlighted));
}
