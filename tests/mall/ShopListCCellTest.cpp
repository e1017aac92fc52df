/*
 * Checks that a shop list tile shows each field of the shop record it is given. One tile is reused
 * across every case, as a list reuses it, so each case also checks that the previous shop's tags
 * and stars are cleared. Helpers read the tag slots as image names, with "-" for a hidden or empty
 * slot, and count the highlighted stars.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mall/DuzedudaZozaSearchShopsListModel.h"
#include "mall/ShopListCCell.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

using nlohmann::json;

std::shared_ptr<DuzedudaZozaSearchShopsListModel> shopRecord(const json& fields)
{
    auto record = std::make_shared<DuzedudaZozaSearchShopsListModel>();
    record->initWithDictionary(fields);
    return record;
}

// The tag slots as shown: the image name of each slot, "-" for a hidden one.
std::vector<std::string> shownTags(ShopListCCell& tile)
{
    std::vector<std::string> shown;
    for (const auto& slot : tile.activityImageViews())
        shown.push_back(slot->isHidden() || !slot->image() ? "-" : slot->image()->name());
    return shown;
}

int highlightedStars(ShopListCCell& tile)
{
    // The image is checked before its name is read, so a star view with no image counts as not
    // lit.
    int count = 0;
    for (const auto& star : tile.gradeImageViews())
        count += star->image() && star->image()->name() == "star_highlighted";
    return count;
}

TEST(ShopListCCellTest, TagsStarsSpendAndDistanceFollowTheRecord)
{
    struct Case {
        const char* name;
        json fields;
        std::vector<std::string> tags;
        int stars;
        const char* distance;
    };
    // Tag codes map one to one: 1 hui, 2 re, 3 zhe, 4 quan. With "1,2,3,4" only three slots exist,
    // so quan is dropped. Grade 7 caps at five, "4.9" shows four, and distances under 100 read
    // "<100米". 100 reads "0.1千米" and 1234 reads "1.2千米"; an empty or non-numeric distance falls
    // back to "<100米".
    const std::vector<Case> cases = {
        {"two tags", {{"ImageIco", "2,4"}, {"Grade", 3}, {"Distance", "99"}}, {"re", "quan", "-"}, 3, "<100米"},
        {"four tags", {{"ImageIco", "1,2,3,4"}, {"Grade", "0"}, {"Distance", "100"}}, {"hui", "re", "zhe"}, 0, "0.1千米"},
        {"no tags", {{"ImageIco", ""}, {"Grade", 7}, {"Distance", 1234}}, {"-", "-", "-"}, 5, "1.2千米"},
        {"null tags", {{"ImageIco", nullptr}, {"Grade", "4.9"}, {"Distance", ""}}, {"-", "-", "-"}, 4, "<100米"},
        // An unknown code hides its slot rather than keep the previous shop's tag.
        {"unknown code", {{"ImageIco", "9,3"}, {"Distance", "abc"}}, {"-", "zhe", "-"}, 0, "<100米"},
        {"missing", json::object(), {"-", "-", "-"}, 0, "<100米"},
    };
    auto tile = ShopListCCell::loadFromLayout();
    // One tile for every case, as a list reuses it.
    tile->setModel(shopRecord({{"ImageIco", "1,2,3"}, {"Grade", 5}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Name, spend and address are the same in every case; only the fields under test vary.
        json fields = c.fields;
        fields["Name"] = "霁川油坊";
        fields["AvgConsumption"] = "35";
        fields["Address"] = "老街12号";
        tile->setModel(shopRecord(fields));
        EXPECT_EQ(shownTags(*tile), c.tags);
        EXPECT_EQ(highlightedStars(*tile), c.stars);
        EXPECT_EQ(tile->distanceLabel->text(), c.distance);
        EXPECT_EQ(tile->averagePriceLabel->text(), "人均：¥35");
        EXPECT_EQ(tile->titleLabel->text(), "霁川油坊");
        EXPECT_EQ(tile->addressLabel->text(), "老街12号");
    }
    // A null record is kept and changes nothing shown.
    tile->setModel(nullptr);
    EXPECT_FALSE(tile->model());
    EXPECT_EQ(tile->titleLabel->text(), "霁川油坊");
}

} // namespace
