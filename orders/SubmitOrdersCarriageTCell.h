#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SubmitOrdersGoodsDetailModel;

namespace platform {
class Label;
}

// A key and a value of the order form's money: the freight, the subtotal or
// the order total, by the goods record's indexPath row and kind. Totals come
// from the goods record itself (unit price, chosen quantity, freight).
class SubmitOrdersCarriageTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SubmitOrdersCarriageTCell";

    SubmitOrdersCarriageTCell();
    std::string className() const override { return "SubmitOrdersCarriageTCell"; }

    void setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> model);

    // The order total of the goods in cents: unit price times the chosen
    // quantity, plus the freight once.
    static long long totalCents(const SubmitOrdersGoodsDetailModel& goods);

    std::shared_ptr<platform::Label> optionKeyLabel;
    std::shared_ptr<platform::Label> optionValueLabel;
    std::shared_ptr<SubmitOrdersGoodsDetailModel> model;

private:
    void show(const std::string& key, const std::string& value, const platform::Color& color);
};
