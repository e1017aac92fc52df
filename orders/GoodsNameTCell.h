#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SubmitOrdersGoodsDetailModel;

namespace platform {
class Label;
}

// The goods of the mall order form: shop, title and unit price as the server wrote them.
class GoodsNameTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GoodsNameTCell";

    GoodsNameTCell();
    std::string className() const override { return "GoodsNameTCell"; }

    void setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> model);

    std::shared_ptr<platform::Label> shopNameLabel;
    std::shared_ptr<platform::Label> goodsNameLabel;
    std::shared_ptr<platform::Label> goodsPriceLabel;
    std::shared_ptr<SubmitOrdersGoodsDetailModel> model;
};
