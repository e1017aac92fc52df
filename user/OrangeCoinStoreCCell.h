#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"
#include "platform/graphics/Size.h"
#include "user/OrangeCoinStoreModel.h"

class BaseClassificationView;

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A goods tile of the coin store: the picture w x w·20/29, the title under it,
// then one line of the coin icon, the price in coins and the exchange state
// ("换购中" while on exchange, "已结束" once ended). Two tiles share a row of a
// screen W wide, so w = (W - 30) / 2.
class OrangeCoinStoreCCell : public BaseCollectionViewCell {
public:
    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "OrangeCoinStoreCCell"; }

    // The size of one tile in the grid: w x (w·20/29 + 40).
    static platform::Size itemSize();

    void configureSubviews() override;
    const std::shared_ptr<OrangeCoinStoreModel>& model() const { return model_; }
    // Shows the record; a state other than "1" and "2" shows no state text.
    void setModel(std::shared_ptr<OrangeCoinStoreModel> model);

    std::shared_ptr<BaseClassificationView> displayView;
    std::shared_ptr<platform::ImageView> orangeCoinIcon;
    std::shared_ptr<platform::Label> orangeCoinCountLabel;
    std::shared_ptr<platform::Label> activityStateLabel;

private:
    std::shared_ptr<OrangeCoinStoreModel> model_;
};
