/*
 * Tests the order form's rows, each built directly with a goods or address record and read back
 * through its labels, buttons and delegate. The stepper row is worked through its buttons'
 * TouchUpInside actions, and a Presses listener records what it reports. The money, address,
 * coupon and message rows are set from records whose indexPath picks what the row shows. One money
 * row and one address row are reused across several models, so every setModel must overwrite what
 * the previous model left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orders/PurchaseCountTCell.h"
#include "orders/PurchaseCountTCellDelegate.h"
#include "orders/SubmitOrdersCarriageTCell.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "orders/SubmitOrdersContactsTCell.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "orders/SubmitOrdersMessageBoardTCell.h"
#include "orders/SubmitOrdersQuanTCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace {

// Records each press as "+" or "-" followed by the label's text at the moment the delegate is
// told. The tests therefore see the quantity after the press has been applied, or refused at a
// limit.
class Presses : public PurchaseCountTCellDelegate {
public:
    void addPurchaseCountAction(platform::Label& label) override { seen.push_back("+" + label.text()); }
    void reducePurchaseCountAction(platform::Label& label) override { seen.push_back("-" + label.text()); }
    std::vector<std::string> seen;
};

// initWithDictionary never sets goodsCount, so the quantity is set to "1" after it. Each row test
// then starts from one unless it sets its own count.
std::shared_ptr<SubmitOrdersGoodsDetailModel> goods(const nlohmann::json& reply)
{
    auto model = std::make_shared<SubmitOrdersGoodsDetailModel>();
    model->initWithDictionary(reply);
    model->goodsCount = "1";
    return model;
}

} // namespace

TEST(OrderFormRowsTest, TheStepperKeepsTheQuantityBetweenOneAndTheMostAndTellsOfEveryPress)
{
    struct Case {
        nlohmann::json maxCount;
        std::string presses; // '+' or '-'
        std::vector<std::string> seen;
        bool plusOn;
        bool minusOn;
    };
    // With maxCount 3, "+++" reports +2, +3, then +3 again: a press at the limit is still
    // reported, but the count stays put and the plus button turns off. "-" at 1 reports -1 and
    // turns minus off. A null maximum leaves both buttons off after a press, as a maximum of 1
    // does, and "5abc" reads as a maximum of 5.
    const Case cases[] = {
        {nullptr, "+", {"+1"}, false, false},
        {1, "+-", {"+1", "-1"}, false, false},
        {3, "+++", {"+2", "+3", "+3"}, false, true},
        {3, "++-", {"+2", "+3", "-2"}, true, true},
        {3, "-", {"-1"}, true, false},
        {"5abc", "++", {"+2", "+3"}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxCount.dump() + " " + c.presses);
        auto row = std::make_shared<PurchaseCountTCell>();
        auto listener = std::make_shared<Presses>();
        row->delegate = listener;
        row->setDuzedudaZozaOrderModel(goods({{"OnceMaxCount", c.maxCount}}));
        // The presses go through sendActionsForControlEvents with TouchUpInside, the path a tap
        // takes, rather than calling the row's handlers directly.
        for (char press : c.presses)
            (press == '+' ? row->increaseButton : row->reduceButton)
                ->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
        EXPECT_EQ(listener->seen, c.seen);
        EXPECT_EQ(row->increaseButton->isUserInteractionEnabled(), c.plusOn);
        EXPECT_EQ(row->reduceButton->isUserInteractionEnabled(), c.minusOn);
    }
}

TEST(OrderFormRowsTest, AStepperMadeAnewShowsTheChosenQuantity)
{
    auto model = goods({{"OnceMaxCount", 5}});
    model->goodsCount = "4";
    auto row = std::make_shared<PurchaseCountTCell>();
    // The count is "4" under a maximum of 5 before the model is set, so the row must show the
    // quantity it is given and enable both buttons without any press.
    row->setDuzedudaZozaOrderModel(model);
    EXPECT_EQ(row->purchaseCountLabel->text(), "4");
    EXPECT_TRUE(row->reduceButton->isUserInteractionEnabled());
    EXPECT_TRUE(row->increaseButton->isUserInteractionEnabled());
}

TEST(OrderFormRowsTest, MoneyRowsShowFreightSubtotalAndTotalByRowAndKind)
{
    struct Case {
        nlohmann::json goods;
        std::string count;
        int row;
        std::string key;
        std::string value;
    };
    // Both records hold the same amounts, one as strings and one as numbers, so the money rows
    // must read either type. They differ only in ProductType, which decides which lines appear.
    const nlohmann::json material = {{"ProductType", "1"}, {"PresentPrice", "9.9"}, {"Freight", "5"}};
    const nlohmann::json voucher = {{"ProductType", 0}, {"PresentPrice", 9.9}, {"Freight", 5}};
    // Traced: 9.9 × 3 = 29.70, plus freight 5, gives 34.70 for both the total and the subtotal. A
    // voucher has no freight line, so its row 2 is the subtotal rather than the freight. Count 1
    // gives 9.90 + 5 = 14.90. Freight is shown as given ("¥5"), and missing freight as "¥0.00". A
    // "free" price counts as zero cents.
    const Case cases[] = {
        {material, "3", 0, "订单合计", "¥34.70"},
        {material, "3", 2, "运费", "¥5"},
        {material, "3", 3, "小计", "¥34.70"},
        {material, "3", 1, "", ""},
        {voucher, "3", 2, "小计", "¥34.70"},
        {voucher, "1", 0, "订单合计", "¥14.90"},
        {{{"ProductType", "1"}, {"PresentPrice", "12.5"}}, "1", 2, "运费", "¥0.00"},
        {{{"ProductType", "1"}, {"PresentPrice", "free"}}, "2", 3, "小计", "¥0.00"},
    };
    // One row takes every case in turn, so row 1 of a material order must clear both labels rather
    // than keep the previous case's texts.
    auto row = std::make_shared<SubmitOrdersCarriageTCell>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods.dump() + " row " + std::to_string(c.row));
        auto model = goods(c.goods);
        model->goodsCount = c.count;
        // Section 1 with the case's row picks which money line the row shows.
        model->indexPath = {1, c.row};
        row->setModel(model);
        EXPECT_EQ(row->optionKeyLabel->text(), c.key);
        EXPECT_EQ(row->optionValueLabel->text(), c.value);
    }
}

TEST(OrderFormRowsTest, AConsigneeRowShowsTheArrowOnlyAtTheHeadAndNeverAnotherAddressesTexts)
{
    auto address = std::make_shared<SubmitOrdersContactsModel>();
    address->initWithDictionary({{"Name", "林小川"}, {"PhoneNum", 13800138000LL}, {"Address", "滨江大道1号"}});
    auto row = std::make_shared<SubmitOrdersContactsTCell>();

    // At the head, the more arrow is shown and the row has no selection highlight. A phone number
    // given as an integer must show as its plain digits.
    address->indexPath = {0, 0};
    row->setModel(address);
    EXPECT_FALSE(row->moreButton->isHidden());
    EXPECT_EQ(row->selectionStyle(), platform::TableViewCellSelectionStyle::None);
    EXPECT_EQ(row->telephoneLabel->text(), "13800138000");

    // Anywhere else the arrow is hidden and the row highlights in gray.
    address->indexPath = {2, 1};
    row->setModel(address);
    EXPECT_TRUE(row->moreButton->isHidden());
    EXPECT_EQ(row->selectionStyle(), platform::TableViewCellSelectionStyle::Gray);

    // A null model brings the arrow back and empties the name and address, so a reused row keeps
    // nothing of the address before.
    row->setModel(nullptr);
    EXPECT_FALSE(row->moreButton->isHidden());
    EXPECT_EQ(row->contactNameLabel->text(), "");
    EXPECT_EQ(row->addressLabel->text(), "");
}

TEST(OrderFormRowsTest, CouponAndPointsRowsAreShownOnly)
{
    auto row = std::make_shared<SubmitOrdersQuanTCell>();
    // An empty reply gives zero amounts, so both descriptions end in 0.
    auto model = goods({});
    model->indexPath = {2, 0};
    row->setModel(model);
    // Row 0 of section 2 is the coupon line, shown without a reduce button.
    EXPECT_EQ(row->descriptionLabel->text(), "可抵现金0元");
    EXPECT_TRUE(row->reduceButton->isHidden());
    model->indexPath = {2, 1};
    row->setModel(model);
    // Row 1 is the points line: its integral label is shown and its plus button does not respond,
    // so neither line can be changed here.
    EXPECT_EQ(row->descriptionLabel->text(), "当前可使用积分0分");
    EXPECT_FALSE(row->integralLabel->isHidden());
    EXPECT_FALSE(row->increaseButton->isUserInteractionEnabled());
}

TEST(OrderFormRowsTest, TheMessagePlaceholderHidesWhileThereIsText)
{
    auto row = SubmitOrdersMessageBoardTCell::create();
    auto& text = *row->MessageBoardTextView;
    EXPECT_FALSE(row->placeholderLabel()->isHidden());
    EXPECT_EQ(row->placeholderLabel()->text(), "给店铺留言");
    // Beginning to edit is allowed and hides the placeholder at once, before any text is typed.
    EXPECT_TRUE(row->textViewShouldBeginEditing(text));
    EXPECT_TRUE(row->placeholderLabel()->isHidden());
    // Ending an edit with empty text shows the placeholder again, while text typed through
    // textViewDidChange keeps it hidden after the edit ends.
    text.setText("");
    row->textViewDidEndEditing(text);
    EXPECT_FALSE(row->placeholderLabel()->isHidden());
    text.setText("请尽快发货");
    row->textViewDidChange(text);
    row->textViewDidEndEditing(text);
    EXPECT_TRUE(row->placeholderLabel()->isHidden());
}
