/*
 * Checks the order-detail cells and the section header directly, without showing a screen. Each
 * case builds an order model from a fixed JSON record plus overrides, sets its `indexPath`, hands
 * it to a cell setter and compares the "key: value" text and the label colour. The field a row
 * shows depends on its index together with the order type and status, or the coin record's product
 * type, so the same index names different fields. `detailTintOf` reduces any colour to theme or
 * grey. `HeaderPresses` counts the header button's calls to `pay`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/RQAppDelegate.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrangeCoinOrdersDetailRemarkTCell.h"
#include "orders/OrangeCoinOrdersDetailTCell.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/OrdersDetailAccessoryIndicatorTCell.h"
#include "orders/OrdersDetailAdaptionCell.h"
#include "orders/OrdersDetailSectionHeaderView.h"
#include "orders/OrdersDetailSectionHeaderViewDelegate.h"
#include "orders/OrdersDetailTCell.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

namespace {

// The base order. `Count` and `Freight` are numbers while `UnitPrice` and `Price` are strings, and
// `PayTime` carries fractional seconds.
const nlohmann::json kDetailRowsOrder = nlohmann::json::parse(R"({"OrderID":"31","OrderNo":"QM2026121400031",
    "OrderName":"山茶油","MerchantName":"淳安土货铺","Count":2,"UnitPrice":"9.90","Freight":8,"Price":"27.80",
    "PayWay":"WX","PayTime":"2026-12-01T10:00:00.123","ValidTime":"2026-12-31T23:59:59","ExtractionCode":"ABCD1234EF",
    "LeaveWord":"请周末送","Notice":"凭券到店使用"})");

// Applies the base record, then the kind and state, then the case's changes. The tests expect a
// later call's keys to win over earlier ones.
std::shared_ptr<OrdersClassifyModel> detailRowsOrder(int orderType, const nlohmann::json& status,
                                                     const nlohmann::json& changes = nlohmann::json::object())
{
    auto order = std::make_shared<OrdersClassifyModel>();
    order->initWithDictionary(kDetailRowsOrder);
    order->initWithDictionary({{"OrderType", orderType}, {"OrderStatus", status}});
    order->initWithDictionary(changes);
    return order;
}

// Joins the two labels with ": ". Two empty labels give ": ", as the remark cell shows before it
// is placed.
std::string detailRowShows(const OrdersDetailKeyValueTCell& cell)
{
    return cell.keyLabel->text() + ": " + cell.valueLabel->text();
}

enum class DetailTint { Theme, Grey };

// Any colour other than the theme colour counts as grey.
DetailTint detailTintOf(const platform::Label& label)
{
    return label.textColor() == RQAppDelegate::getChooseColor() ? DetailTint::Theme : DetailTint::Grey;
}

class HeaderPresses : public OrdersDetailSectionHeaderViewDelegate {
public:
    void pay() override { ++presses; }
    int presses = 0;
};

} // namespace

TEST(OrderDetailRowsTest, MallRowsShowTheFieldsOfTheOrdersKindAndState)
{
    struct Case {
        int orderType;
        int status;
        platform::IndexPath at;
        std::string shown;
        DetailTint value;
    };
    // Physical goods (type 1) start their amounts at row 6 and include freight, so the paid amount
    // is row 9. Vouchers (type 0) start at row 2 without freight, so it is row 4. In section 1, a
    // voucher with status 1 shows its code and validity first, pushing the order number to row 2
    // and the status to row 3. Status -3 reads as success for goods but as refunded for vouchers.
    const Case cases[] = {
        // Physical goods: amounts from row 6, freight included.
        {1, 2, {0, 6}, "数量: 2", DetailTint::Theme},
        {1, 2, {0, 7}, "单价: ¥ 9.90", DetailTint::Theme},
        {1, 2, {0, 8}, "运费: ¥ 8", DetailTint::Theme},
        {1, 2, {0, 9}, "支付金额: ¥ 27.80", DetailTint::Theme},
        {1, 2, {0, 10}, "支付方式: 微信支付", DetailTint::Theme},
        {1, 2, {0, 11}, "支付时间: 2026-12-01 10:00:00", DetailTint::Grey},
        {1, 0, {1, 0}, "订单号: QM2026121400031", DetailTint::Grey},
        {1, 0, {1, 1}, "订单状态: 未付款", DetailTint::Theme},
        {1, -1, {1, 1}, "订单状态: 已关闭", DetailTint::Theme},
        {1, -3, {1, 1}, "订单状态: 交易成功", DetailTint::Theme},
        {1, 1, {1, 1}, "订单状态: 交易成功", DetailTint::Theme},
        // Vouchers: amounts from row 2, without freight.
        {0, 2, {0, 2}, "数量: 2", DetailTint::Theme},
        {0, 2, {0, 4}, "支付金额: ¥ 27.80", DetailTint::Theme},
        {0, 2, {0, 6}, "支付时间: 2026-12-01 10:00:00", DetailTint::Grey},
        // A voucher in the user's hands shows its code and validity first.
        {0, 1, {1, 0}, "消费券码: ABCD 1234 EF", DetailTint::Theme},
        {0, 1, {1, 1}, "有效期: 2026-12-31 23:59:59", DetailTint::Grey},
        {0, 1, {1, 2}, "订单号: QM2026121400031", DetailTint::Grey},
        {0, 1, {1, 3}, "订单状态: 未使用", DetailTint::Theme},
        {0, -2, {1, 3}, "订单状态: 退款中", DetailTint::Theme},
        {0, -4, {1, 3}, "订单状态: 拒绝退款", DetailTint::Theme},
        {0, -3, {1, 0}, "订单号: QM2026121400031", DetailTint::Grey},
        {0, -3, {1, 1}, "订单状态: 已退款", DetailTint::Theme},
        {0, 0, {1, 1}, "订单状态: 未付款", DetailTint::Theme},
        {0, -1, {1, 1}, "订单状态: 已关闭", DetailTint::Theme},
        {0, 4, {1, 1}, "订单状态: 交易成功", DetailTint::Theme},
        {0, 5, {1, 1}, "订单状态: 交易成功", DetailTint::Theme},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.orderType) + " " + std::to_string(c.status) + " " + std::to_string(c.at.section)
                     + "," + std::to_string(c.at.row));
        auto order = detailRowsOrder(c.orderType, c.status);
        // The index alone picks the field the cell fills.
        order->indexPath = c.at;
        auto cell = std::make_shared<OrdersDetailTCell>();
        cell->setOrderModel(order);
        EXPECT_EQ(detailRowShows(*cell), c.shown);
        EXPECT_EQ(detailTintOf(*cell->valueLabel), c.value);
    }
}

TEST(OrderDetailRowsTest, PayMethodsAndCodesShowAsTheUserKnowsThem)
{
    struct Case {
        nlohmann::json changes;
        platform::IndexPath at;
        std::string shown;
    };
    // "ZFB" has its own label. Lowercase "wx" and null both fall to "other", so the match is
    // case-sensitive. The code is cut into groups of four with a space after each full group:
    // "ABCD1234" ends in a space, while "ABC" stays whole. Times have the `T` replaced and the
    // fraction dropped; a value without `T` shows as given.
    const Case cases[] = {
        {{{"PayWay", "ZFB"}}, {0, 5}, "支付方式: 支付宝支付"},
        {{{"PayWay", "wx"}}, {0, 5}, "支付方式: 其它支付"},
        {{{"PayWay", nullptr}}, {0, 5}, "支付方式: 其它支付"},
        {{{"ExtractionCode", "ABCD1234"}}, {1, 0}, "消费券码: ABCD 1234 "},
        {{{"ExtractionCode", "ABC"}}, {1, 0}, "消费券码: ABC"},
        {{{"ValidTime", "2026-12"}}, {1, 1}, "有效期: 2026-12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes.dump());
        // A voucher with status 1, so section 1 rows 0 and 1 are the code and the validity.
        auto order = detailRowsOrder(0, 1, c.changes);
        order->indexPath = c.at;
        auto cell = std::make_shared<OrdersDetailTCell>();
        cell->setOrderModel(order);
        EXPECT_EQ(detailRowShows(*cell), c.shown);
    }
}

TEST(OrderDetailRowsTest, ConsigneeGoodsAndRemarkRowsOfTheMallDetail)
{
    auto consignee = std::make_shared<SubmitOrdersContactsModel>();
    consignee->initWithDictionary({{"Name", "李四"}, {"PhoneNum", "13800138000"}, {"Address", "杭州市文三路"}});
    auto order = detailRowsOrder(1, 2);

    // Sets both models to the same row, since each cell reads its row from whichever model it is
    // given.
    auto row = [&](int r) {
        consignee->indexPath = {0, r};
        order->indexPath = {0, r};
    };
    auto contact = std::make_shared<OrdersDetailTCell>();
    row(2);
    contact->setContactModel(consignee);
    EXPECT_EQ(detailRowShows(*contact), "收货人姓名: 李四");
    row(3);
    contact->setContactModel(consignee);
    EXPECT_EQ(detailRowShows(*contact), "收货人电话: 13800138000");
    // The order setter has nothing for a consignee row and leaves it.
    contact->setOrderModel(order);
    EXPECT_EQ(detailRowShows(*contact), "收货人电话: 13800138000");

    auto remark = std::make_shared<OrangeCoinOrdersDetailRemarkTCell>();
    row(4);
    // Both setters are called; row 4 takes its value from the consignee and row 5 from the order.
    remark->setDuzedudaZozaContactModel(consignee);
    remark->setDuzedudaZozaOrderModel(order);
    EXPECT_EQ(detailRowShows(*remark), "收货人地址: 杭州市文三路");
    row(5);
    remark->setDuzedudaZozaContactModel(consignee);
    remark->setDuzedudaZozaOrderModel(order);
    EXPECT_EQ(detailRowShows(*remark), "备注: 请周末送");
    EXPECT_EQ(detailTintOf(*remark->valueLabel), DetailTint::Grey);

    auto goods = std::make_shared<OrdersDetailAccessoryIndicatorTCell>();
    row(0);
    goods->setOrderModel(order);
    EXPECT_EQ(detailRowShows(*goods), "商品名称: 山茶油");
    row(1);
    goods->setOrderModel(order);
    EXPECT_EQ(detailRowShows(*goods), "店铺名称: 淳安土货铺");
    // Given no record, a row keeps what it showed.
    goods->setOrderModel(nullptr);
    EXPECT_EQ(detailRowShows(*goods), "店铺名称: 淳安土货铺");
}

TEST(OrderDetailRowsTest, TheStateButtonOffersWhatTheStateAllows)
{
    struct Case {
        nlohmann::json status;
        nlohmann::json price;
        std::string title;
        bool themed;
        bool reacts;
    };
    // Status picks the title. Status 1 with a zero price, whether "0.00", 0 or "0.0", shows the
    // refund title but neither themes nor reacts, while "0.01" does both. A status of the string
    // "5" leaves no title yet still reacts. A null status is read like 0.
    const Case cases[] = {
        {0, "27.80", "付 款", true, true},
        {1, "27.80", "申请退款", true, true},
        {1, "0.00", "申请退款", false, false},
        {1, 0, "申请退款", false, false},
        {1, "0.0", "申请退款", false, false},
        {1, "0.01", "申请退款", true, true},
        {2, "27.80", "评 论", true, true},
        {3, "27.80", "已评论", false, false},
        {-2, "27.80", "退款处理中......", false, false},
        {-3, "27.80", "已退款", false, false},
        {-4, "27.80", "拒绝退款", false, false},
        {"5", "27.80", "", false, true},
        {nullptr, "27.80", "付 款", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump() + " " + c.price.dump());
        auto header = std::make_shared<OrdersDetailSectionHeaderView>();
        auto owner = std::make_shared<HeaderPresses>();
        header->delegate = owner;
        // A voucher whose price is replaced by the case's.
        header->setModel(detailRowsOrder(0, c.status, {{"Price", c.price}}));
        EXPECT_EQ(header->payButton->title(platform::ControlState::Normal).value_or(""), c.title);
        EXPECT_EQ(header->payButton->backgroundColor() == RQAppDelegate::getChooseColor(), c.themed);
        EXPECT_EQ(header->payButton->isUserInteractionEnabled(), c.reacts);
        // Sending the event directly reaches the delegate once in every case, even where the
        // button ignores touches.
        header->payButton->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
        EXPECT_EQ(owner->presses, 1);
    }
    // With its owner gone the button does nothing.
    auto header = std::make_shared<OrdersDetailSectionHeaderView>();
    header->delegate = std::make_shared<HeaderPresses>();
    header->payButton->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
}

TEST(OrderDetailRowsTest, NoticesShowTheirCaptionLargerAndGrowWithTheirText)
{
    struct Case {
        nlohmann::json notice;
        bool coin;
        std::string shown;
    };
    // A notice is captioned on its own line. A null or blank notice shows a placeholder with
    // leading spaces instead. The coin record uses its own caption and placeholder.
    const Case cases[] = {
        {"凭券到店使用", false, "消费须知：\n凭券到店使用"},
        {nullptr, false, "  无消费须知"},
        {"   ", false, "  无消费须知"},
        {"", true, "    暂无兑换须知"},
        {"到店兑换", true, "兑换须知：\n到店兑换"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice.dump());
        auto cell = std::make_shared<OrdersDetailAdaptionCell>();
        if (c.coin) {
            auto order = std::make_shared<ExchangeOKOrderModel>();
            order->initWithDictionary({{"Notice", c.notice}});
            cell->setOrderModel(order);
        } else {
            cell->setDuzedudaZozaOrderModel(detailRowsOrder(0, 1, {{"Notice", c.notice}}));
        }
        ASSERT_TRUE(cell->textLabel()->attributedText());
        const auto& text = *cell->textLabel()->attributedText();
        EXPECT_EQ(text.string(), c.shown);
        ASSERT_FALSE(text.runs().empty());
        // In every case the last run sets the first six characters at 18 pt: the caption and its
        // line break, or the start of the placeholder.
        EXPECT_EQ(text.runs().back().range, (platform::TextRange{0, 6}));
        EXPECT_EQ(text.runs().back().font, platform::Font::system(18));
        EXPECT_EQ(cell->selectionStyle(), platform::TableViewCellSelectionStyle::None);
    }

    // The row is as high as its text at 15 pt within the screen width less 20, plus 30.
    const std::string longNotice(300, 'x');
    auto cell = std::make_shared<OrdersDetailAdaptionCell>();
    cell->setDuzedudaZozaOrderModel(detailRowsOrder(0, 1, {{"Notice", "每人限用一张\n" + longNotice}}));
    cell->cellAdaptionHeight();
    const double text = platform::TextMeasure::size("消费须知：\n每人限用一张\n" + longNotice, platform::Font::system(15),
                                                    platform::Device::screenSize().width - 20)
                            .height;
    EXPECT_GT(text, 18 * 3);
    // The frame height is the measured text height plus 30.
    EXPECT_DOUBLE_EQ(cell->frame().height, text + 30);

    auto bare = std::make_shared<OrdersDetailAdaptionCell>();
    // Through `setModel`, a blank notice gives plain placeholder text without leading spaces.
    bare->setModel(detailRowsOrder(0, 1, {{"Notice", " "}}));
    EXPECT_EQ(bare->textLabel()->text(), "无消费须知");
}

TEST(OrderDetailRowsTest, CoinRowsFollowTheGoodsKind)
{
    const auto order = nlohmann::json::parse(R"({"CommodityName":"保温杯","Count":1,"UnitPrice":"300",
        "ExtractionCode":"VU12345678","OrderNo":"EX9","ValidTime":"2027-01-31T23:59:59",
        "CreateDateTime":"2026-12-01T08:30:00.5","LeaveWord":"工作日送"})");
    struct Case {
        int productType;
        int row;
        std::string shown;
        DetailTint key;
        DetailTint value;
    };
    // Delivered goods (type 1) put count and price at rows 5 and 6 and the order number at 8. Type
    // 0 puts them at 1 and 2 and the code at 4, where the key label is themed too. The pay time
    // drops its fraction.
    const Case cases[] = {
        {1, 0, "商品名称: 保温杯", DetailTint::Grey, DetailTint::Grey},
        {1, 5, "数量: 1", DetailTint::Grey, DetailTint::Theme},
        {1, 6, "单价: 300", DetailTint::Grey, DetailTint::Theme},
        {1, 8, "订单号: EX9", DetailTint::Grey, DetailTint::Grey},
        {1, 9, "有效时间: 2027-01-31 23:59:59", DetailTint::Grey, DetailTint::Grey},
        {1, 10, "支付时间: 2026-12-01 08:30:00", DetailTint::Grey, DetailTint::Grey},
        {0, 0, "商品名称: 保温杯", DetailTint::Grey, DetailTint::Grey},
        {0, 1, "数量: 1", DetailTint::Grey, DetailTint::Theme},
        {0, 2, "单价: 300", DetailTint::Grey, DetailTint::Theme},
        {0, 4, "兑换券码: VU12 3456 78", DetailTint::Theme, DetailTint::Theme},
        {0, 5, "订单号: EX9", DetailTint::Grey, DetailTint::Grey},
        {0, 6, "有效时间: 2027-01-31 23:59:59", DetailTint::Grey, DetailTint::Grey},
        {0, 7, "支付时间: 2026-12-01 08:30:00", DetailTint::Grey, DetailTint::Grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.productType) + " row " + std::to_string(c.row));
        auto record = std::make_shared<ExchangeOKOrderModel>();
        record->initWithDictionary(order);
        // `ProductType` is given as a string here and as a number at the next record. Both select
        // delivered goods.
        record->initWithDictionary({{"ProductType", std::to_string(c.productType)}});
        record->indexPath = {0, c.row};
        auto cell = std::make_shared<OrangeCoinOrdersDetailTCell>();
        cell->setOrderModel(record);
        EXPECT_EQ(detailRowShows(*cell), c.shown);
        EXPECT_EQ(detailTintOf(*cell->keyLabel), c.key);
        EXPECT_EQ(detailTintOf(*cell->valueLabel), c.value);
    }

    // The consignee and the remark of delivered goods; the remark row acts
    // only where the coin detail places it.
    auto consignee = std::make_shared<SubmitOrdersContactsModel>();
    consignee->initWithDictionary({{"Name", "王五"}, {"PhoneNum", "13900139000"}, {"Address", "杭州市西湖区"}});
    auto record = std::make_shared<ExchangeOKOrderModel>();
    record->initWithDictionary(order);
    record->initWithDictionary({{"ProductType", 1}});
    auto contact = std::make_shared<OrangeCoinOrdersDetailTCell>();
    // The chained assignment puts both models on the same row.
    consignee->indexPath = record->indexPath = {0, 1};
    contact->setContactModel(consignee);
    contact->setOrderModel(record);
    EXPECT_EQ(detailRowShows(*contact), "收货人姓名: 王五");
    consignee->indexPath = record->indexPath = {0, 2};
    contact->setContactModel(consignee);
    contact->setOrderModel(record);
    EXPECT_EQ(detailRowShows(*contact), "收货人电话: 13900139000");

    auto remark = std::make_shared<OrangeCoinOrdersDetailRemarkTCell>();
    consignee->indexPath = record->indexPath = {0, 3};
    remark->setContactModel(consignee);
    // Before `locationInVC` is set, the remark cell fills neither label.
    EXPECT_EQ(detailRowShows(*remark), ": ");
    remark->locationInVC = 1;
    remark->setContactModel(consignee);
    remark->setOrderModel(record);
    EXPECT_EQ(detailRowShows(*remark), "收货人地址: 杭州市西湖区");
    record->indexPath = {0, 4};
    remark->setOrderModel(record);
    EXPECT_EQ(detailRowShows(*remark), "备注: 工作日送");
}
