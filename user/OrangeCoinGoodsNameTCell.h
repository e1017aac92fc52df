#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SubmitOrdersGoodsDetailModel;

namespace platform {
class Button;
class Label;
} // namespace platform

// The coin goods of the exchange form: its name, and its price in coins on a
// button that carries the coin icon.
class OrangeCoinGoodsNameTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrangeCoinGoodsNameTCell";

    OrangeCoinGoodsNameTCell();
    std::string className() const override { return "OrangeCoinGoodsNameTCell"; }

    void setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> model);

    std::shared_ptr<platform::Label> goodsNameLabel;
    std::shared_ptr<platform::Button> goodsPriceButton;
    std::shared_ptr<SubmitOrdersGoodsDetailModel> model;
};
