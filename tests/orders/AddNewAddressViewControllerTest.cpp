/*
 * Tests the add-address form. The static validationMessage is checked on values directly. The UI
 * tests fill each row found through its label, tap 保存, and check the create request, the opener's
 * callback and whether the form closes. OrderScreenFixture supplies the app, show() and
 * kSampleToken. Opener records each payload the form passes back.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/AddNewAdressModel.h"
#include "orders/DuzedudaZozaAddNewAddressViewController.h"
#include "orders/DuzedudaZozaAddNewAddressViewControllerDelegate.h"
#include "platform/ui/AlertView.h"
#include "tests/orders/OrderScreenFixture.h"
#include "tests/server/ServerArrivals.h"

namespace {

using Form = DuzedudaZozaAddNewAddressViewController;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

// Records every payload the form passes back, so tests can count and compare them.
class Opener : public DuzedudaZozaAddNewAddressViewControllerDelegate {
public:
    void passInformationsToPreInterface(const nlohmann::json& informations) override { told.push_back(informations); }
    std::vector<nlohmann::json> told;
};

class AddNewAddressViewControllerTest : public OrderScreenFixture {
protected:
    // Opens the form, types the four fields into their rows and saves.
    std::shared_ptr<Form> fillAndSave(const std::array<std::string, 4>& values, bool withOpener = true)
    {
        auto form = std::make_shared<Form>();
        if (withOpener)
            form->delegate = opener;
        show(form);
        const char* labels[] = {"收货人姓名：", "电话号码：", "邮政编码：", "详细地址："};
        for (std::size_t i = 0; i < values.size(); ++i) {
            auto label = app.ui().find(labels[i]);
            EXPECT_TRUE(label) << labels[i];
            if (!label)
                continue;
            // The field is the label's neighbour in its row.
            auto field = label->superview()->subviews().at(1);
            app.ui().tap(field);
            app.ui().type(values[i]);
        }
        app.ui().tap("保存");
        // Waits for the request to arrive, then half a second for its reply to be handled.
        EXPECT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(0.5);
        return form;
    }

    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
};

} // namespace

TEST(AddNewAddressValidationTest, TheFirstFieldThatFailsNamesItself)
{
    struct Case {
        std::array<std::string, 4> values;
        std::string message;
    };
    const std::string empty = "不能为空, 请正确填写后再提交！";
    const std::string length = "应为11位数字, 请正确填写后再提交！";
    // The first failing field wins, in the order name, phone, zip code, address. Whitespace counts
    // as empty for the name. The phone needs exactly eleven characters of any kind: ten or twelve
    // fail, and eleven spaces fail the length check rather than the empty one. An empty message
    // means every field passed.
    const Case cases[] = {
        {{"", "", "", ""}, "收货人姓名：" + empty},
        {{" \t ", "13800138000", "321000", "滨江大道"}, "收货人姓名：" + empty},
        {{"林", "", "321000", "滨江大道"}, "电话号码：" + empty},
        {{"林", "1380013800", "321000", "滨江大道"}, "电话号码：" + length},
        {{"林", "138001380000", "321000", "滨江大道"}, "电话号码：" + length},
        {{"林", "           ", "321000", "滨江大道"}, "电话号码：" + length},
        {{"林", "1380013800a", "", "滨江大道"}, "邮政编码：" + empty},
        // Eleven characters of any kind pass; a line break is not trimmed away.
        {{"林", "一二三四五六七八九十一", "3", "\n"}, ""},
        {{"林", "138-0013-80", "3", "滨江大道"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values[0] + "|" + c.values[1] + "|" + c.values[2] + "|" + c.values[3]);
        EXPECT_EQ(Form::validationMessage(c.values), c.message);
    }
}

TEST_F(AddNewAddressViewControllerTest, SavesTheFieldsAsTypedAndTellsTheOpenerBeforeClosing)
{
    // Leading spaces are kept: the name is sent exactly as typed.
    auto form = fillAndSave({"  林小川", "13800138000", "321000", "霁川市江南路8号"});
    auto sent = app.server().requestsTo("/api/User/Address/create");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("Token"), kSampleToken);
    EXPECT_EQ(sent[0].formValue("Name"), "  林小川");
    EXPECT_EQ(sent[0].formValue("PhoneNum"), "13800138000");
    EXPECT_EQ(sent[0].formValue("ZipCode"), "321000");
    EXPECT_EQ(sent[0].formValue("Address"), "霁川市江南路8号");
    EXPECT_EQ(sent[0].formValue("IsDefault"), "false");
    ASSERT_EQ(opener->told.size(), 1u);
    // The opener receives {"vc": class name} and the form no longer tops the screens.
    EXPECT_EQ(opener->told[0], nlohmann::json({{"vc", "DuzedudaZozaAddNewAddressViewController"}}));
    EXPECT_NE(app.ui().topScreen(), form);
}

TEST_F(AddNewAddressViewControllerTest, ValidatesWhatWasTypedEvenWhenItsRowIsOffScreen)
{
    const auto mark = markRequests(app.server());
    auto form = std::make_shared<Form>();
    show(form);
    // Sets the model directly instead of typing, so validation must read the model rather than the
    // visible rows.
    form->models.front()->fieldValues = {"林", "1380013800", "321000", "滨江大道"};
    app.ui().tap("保存");
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "电话号码：应为11位数字, 请正确填写后再提交！");
    EXPECT_TRUE(receivedNothing(app.server(), "/api/User/Address/create", mark));
}

TEST_F(AddNewAddressViewControllerTest, StaysOpenWithoutAnOpenerOnARefusalAndOnAFailure)
{
    // Without an opener, a successful save leaves the form open.
    auto alone = fillAndSave({"林", "13800138000", "321000", "滨江大道"}, false);
    EXPECT_EQ(app.ui().topScreen(), alone);
    app.ui().back();

    // A reply with Code 10001 is a refusal: its Message is shown, the form stays, and the opener
    // is not told.
    app.server().handle("POST", "/api/User/Address/create", [](const devserver::RecordedRequest&) {
        return devserver::Reply{200, R"({"Code":10001,"Message":"地址过多"})"};
    });
    auto refused = fillAndSave({"林", "13800138000", "321000", "滨江大道"});
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "地址过多");
    app.ui().answerAlert("确认");
    EXPECT_EQ(app.ui().topScreen(), refused);
    EXPECT_TRUE(opener->told.empty());

    // A dropped connection shows the timeout alert and the form stays open.
    app.server().closeConnection("/api/User/Address/create");
    app.ui().tap("保存");
    ASSERT_TRUE(platform::testing::waitForRequests());
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "请求超时, 请检查网络连接");
    EXPECT_EQ(app.ui().topScreen(), refused);
}
