#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class ExchangeOKOrderModel;
class SubmitOrdersGoodsDetailModel;

namespace platform {
class Button;
class Label;
} // namespace platform

// A caption in the theme colour and an amount of coins on a button with the
// coin icon: the total of the exchange form, and the coins paid on the
// exchange-success page and the coin order detail.
class OrangeCoinTotalPriceTCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrangeCoinTotalPriceTCell";

    OrangeCoinTotalPriceTCell();
    std::string className() const override { return "OrangeCoinTotalPriceTCell"; }

    // The exchange form's total: "订单合计" and " " followed by totalCoins.
    void setModel(std::shared_ptr<SubmitOrdersGoodsDetailModel> model);
    // The exchange-success page: "总vu" and the coins the order cost.
    void setExchangeOKModel(std::shared_ptr<ExchangeOKOrderModel> model);
    // The coin order detail: "支付vu" and the coins the order cost.
    void setOrderDetailModel(std::shared_ptr<ExchangeOKOrderModel> model);

    // The coins an exchange costs: the whole part of the unit price times the
    // whole part of the chosen count, so a price of 12.5 counts as 12 and three
    // of it cost 36; the exchange sends this total as its price. A product
    // beyond the range stays at its edge rather than wrapping.
    static long long totalCoins(const SubmitOrdersGoodsDetailModel& goods);
    // The button's title for an amount: a blank, then the amount.
    static std::string coinsTitle(const std::string& amount);

    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::Button> orangeCoinCountButton;
    std::shared_ptr<SubmitOrdersGoodsDetailModel> model;
    std::shared_ptr<ExchangeOKOrderModel> exchangeOKModel;
    std::shared_ptr<ExchangeOKOrderModel> orderDetailModel;

private:
    void show(const std::string& caption, const std::string& amount);
};
