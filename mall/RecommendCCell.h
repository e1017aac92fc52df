#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"
#include "core/BaseModel.h"
#include "mall/RecommendCCellDelegate.h"
#include "platform/graphics/Size.h"

class BaseClassificationView;

namespace platform {
class Label;
}

// A goods tile of the mall lists: the goods' picture and title, then on one
// line the present price, the original price struck through and the number
// sold. The tile is h = (W - 30) / 2 wide for a screen W wide, two to a row,
// and its picture h x 20/29 high.
//
// The mall home handles a tap on the tile itself (through the delegate); the
// subject page and the search results take it as the list's selection.
class RecommendCCell : public BaseCollectionViewCell {
public:
    // Who shows the tile.
    static constexpr int kMallHome = 0;
    static constexpr int kSubjectPage = 1;
    static constexpr int kSearchResults = 2;

    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "RecommendCCell"; }

    // The size of one tile in a list.
    static platform::Size itemSize();

    void configureSubviews() override;
    // Any record with the goods keys "Image", "Title", "PresentPrice",
    // "OriginalPrice" and "SaledCount".
    const std::shared_ptr<BaseModel>& model() const { return model_; }
    void setModel(std::shared_ptr<BaseModel> model);
    void setDelegate(std::weak_ptr<RecommendCCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // On the mall home a tap goes to the delegate with the record's index path.
    void touchesEnded(const platform::Touch& touch) override;

    int recommendModelType = kMallHome;
    std::shared_ptr<BaseClassificationView> displayView;
    std::shared_ptr<platform::Label> originalPriceLabel;
    std::shared_ptr<platform::Label> currentPriceLabel;
    std::shared_ptr<platform::Label> soldCountLabel;
    // The original price as shown, "¥" and two decimals.
    std::string orignalPrice;

private:
    // The price line: the present price as wide as its text, the original price
    // 5 points after it, the number sold to the tile's right edge.
    void layoutPriceLine();

    std::shared_ptr<BaseModel> model_;
    std::weak_ptr<RecommendCCellDelegate> delegate_;
};
