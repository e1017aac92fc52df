/*
 * Unit tests that need no running app. They cover three things: reading a profile object into
 * UserInfoBO, picking a weather icon and reading a weather reply, and the MineTCell header and
 * menu rows. Each test builds its inputs inline from JSON text or UserInfoVO values and compares
 * the resulting fields or label texts case by case. A probe delegate records which header button
 * reached which delegate method. Settings overrides are reset at the end of the header test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "user/MineTCell.h"
#include "user/MineViewController.h"
#include "user/UserInfoBO.h"
#include "user/WeatherInfo.h"

namespace {

TEST(UserInfoBOTest, ReadsTheProfileObjectWhateverShapeItsValuesCome)
{
    // Numbers and strings alike become decimal texts: ID 123 gives "123", and the quoted
    // OrderCount "4" gives "4".
    auto full = UserInfoBO::getUserInfoData(nlohmann::json::parse(R"({
        "ID": 123, "User_Name": "abc", "Image": "http://img/a.jpg", "Sex": 1, "User_Email": "a@b.c",
        "MobilePhone": "13800138000", "User_Addr": "江北路1号", "User_RealName": "小明", "InviteCode": "Q7K2",
        "ShareUrl": "http://s/1", "ShareTitle": "来读", "ShareDescription": "一起",
        "Expand": {"CommentCount": 3, "OrderCount": "4", "CollectCount": 5, "IntegralCount": 120}})"));
    EXPECT_EQ(full->userIDX, "123");
    EXPECT_EQ(full->userName, "abc");
    EXPECT_EQ(full->userImgUrl, "http://img/a.jpg");
    EXPECT_EQ(full->userSex, "男");
    EXPECT_EQ(full->userEmail, "a@b.c");
    EXPECT_EQ(full->userPhone, "13800138000");
    EXPECT_EQ(full->userAddr, "江北路1号");
    EXPECT_EQ(full->userRealName, "小明");
    EXPECT_EQ(full->InviteCode, "Q7K2");
    EXPECT_EQ(full->userShareUrl, "http://s/1");
    EXPECT_EQ(full->userShareTitle, "来读");
    EXPECT_EQ(full->userShareDescription, "一起");
    EXPECT_EQ(full->CommentCount, "3");
    EXPECT_EQ(full->OrderCount, "4");
    EXPECT_EQ(full->CollectCount, "5");
    EXPECT_EQ(full->IntegralCount, "120");

    struct Case {
        const char* data;
        const char* sex;
    };
    // Only 1, as a number or as the string "1", gives "男". A 0, a 2, a missing or null Sex, and a
    // top-level array all give "女".
    const Case sexes[] = {{R"({"Sex": 0})", "女"}, {R"({"Sex": 2})", "女"}, {R"({})", "女"},
                          {R"({"Sex": "1"})", "男"}, {R"({"Sex": null})", "女"}, {R"([1])", "女"}};
    for (const auto& c : sexes) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(UserInfoBO::getUserInfoData(nlohmann::json::parse(c.data))->userSex, c.sex);
    }

    // A null, a list or an object where a text belongs shows as the empty text,
    // never as "(null)" or JSON; without "Expand" the counts stay unset.
    auto odd = UserInfoBO::getUserInfoData(nlohmann::json::parse(
        R"({"User_RealName": null, "User_Name": ["x"], "InviteCode": {"a": 1}, "Expand": null})"));
    EXPECT_EQ(odd->userRealName, "");
    EXPECT_EQ(odd->userName, "");
    EXPECT_EQ(odd->InviteCode, "");
    EXPECT_EQ(odd->CollectCount, "");
}

// The vocabulary is checked in a fixed order, not by position in the text. "小雨转中雨" holds both 小雨
// and 中雨 yet gets moderate_rain_icon, so 中雨 is tried first. "阴转多云" gets cloudy_icon while "阴"
// alone gets cloudy_2_icon. Empty and "晴" both end at sunny_icon.
TEST(WeatherTest, ChoosesTheIconByTheFirstWordOfTheVocabularyFound)
{
    struct Case {
        const char* weather;
        const char* icon;
    };
    const Case cases[] = {
        {"雷阵雨转多云", "thunder_shower_icon"}, {"小雨转中雨", "moderate_rain_icon"}, {"阴转多云", "cloudy_icon"},
        {"晴", "sunny_icon"},                   {"", "sunny_icon"},                   {"暴雨", "heavy_rain_icon_big"},
        {"大雨", "heavy_rain_icon"},             {"阵雨", "showers"},                  {"小雨", "light_rain_icon"},
        {"雨夹雪", "sleet_icon"},                {"冻雨", "moderate_rain_icon"},       {"暴雪", "heavy_snow_big"},
        {"大雪", "heavy_snow"},                  {"中雪", "moderate_snow"},            {"小雪", "light_snow"},
        {"阵雪", "moderate_snow"},               {"台风", "typhoon_icon"},             {"阴", "cloudy_2_icon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weather);
        EXPECT_EQ(MineViewController::getWeatherImage(c.weather), c.icon);
    }
}

TEST(WeatherTest, ReadsTheTemperatureAndWeatherTextsOfAReply)
{
    // temp1 goes whole, range included, into lowTemp; weather1 goes into weather; other keys such
    // as city are ignored.
    auto good = WeatherInfo::fromReply(R"({"weatherinfo": {"temp1": "12℃~20℃", "weather1": "多云", "city": "x"}})");
    EXPECT_EQ(good.lowTemp, "12℃~20℃");
    EXPECT_EQ(good.weather, "多云");
    // Empty text, HTML, an array, a null weatherinfo or a null temp1 must all give empty texts
    // rather than throwing.
    for (const char* bad : {"", "<html>", "[]", R"({"weatherinfo": null})", R"({"weatherinfo": {"temp1": null}})"}) {
        SCOPED_TRACE(bad);
        auto info = WeatherInfo::fromReply(bad);
        EXPECT_EQ(info.lowTemp, "");
        EXPECT_EQ(info.weather, "");
    }
}

// Records, in order, which delegate method each header button reached.
struct MineCellDelegateProbe : MineTCellDelegate {
    std::vector<std::string> heard;
    void handleAreaAction(platform::Button&) override { heard.push_back("area"); }
    void handleSettingsAction(platform::Button&) override { heard.push_back("settings"); }
    void handleAvatarAction(platform::Button&) override { heard.push_back("avatar"); }
    void handleFavoritesAction(platform::Button&) override { heard.push_back("favorites"); }
    void handleOrdersAction(platform::Button&) override { heard.push_back("orders"); }
    void handleCommentsAction(platform::Button&) override { heard.push_back("comments"); }
    void handleOrangeCoinAction(platform::Button&) override { heard.push_back("coins"); }
};

TEST(MineTCellTest, HeaderShowsProfileCityAndWeatherWithEmptyTextsForWhatIsMissing)
{
    // The home-town name is overridden for this test only; the reset at its end keeps the override
    // from reaching later tests.
    platform::Settings::setOverrides({{"HomeTownDisplayName", "霁川"}});
    auto cell = MineTCell::loadHeader();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->favoritesTitleLabel()->text(), "收藏");
    EXPECT_EQ(cell->orangeCoinTitleLabel()->text(), "vu");
    // The count label lives inside its button, so a tap on the count lands on the button.
    EXPECT_EQ(cell->favoritesCountLabel()->superview().get(), cell->favoritesButton.get());

    struct Case {
        const char* name;
        UserInfoVO info;
        const char* city;
        const char* nickname;
        const char* shownCity;
        std::vector<std::string> counts; // favourites, orders, comments, coins
    };
    UserInfoVO named;
    named.userName = "abc";
    named.userRealName = "小明";
    named.CollectCount = "5";
    named.OrderCount = "4";
    named.CommentCount = "3";
    named.IntegralCount = "120";
    UserInfoVO loginNameOnly;
    loginNameOnly.userName = "abc";
    // The real name is preferred to the login name for the nickname. Counts that were never set
    // show "0", and with no info at all the nickname and city are empty.
    const Case cases[] = {
        {"nickname wins", named, "杭州", "小明", "杭州", {"5", "4", "3", "120"}},
        {"login name without nickname", loginNameOnly, "宁波", "abc", "霁川", {"0", "0", "0", "0"}},
        {"nothing yet", UserInfoVO{}, "", "", "", {"0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One cell serves every case, so each call must overwrite every label, or a previous
        // case's count or name would remain.
        cell->setHeader(c.info, c.city, "12℃", "cloudy_icon");
        EXPECT_EQ(cell->nicknameLabel->text(), c.nickname);
        EXPECT_EQ(cell->areaButton->currentTitle(), c.shownCity);
        EXPECT_EQ(cell->weatherLabel->text(), "12℃");
        EXPECT_EQ(cell->favoritesCountLabel()->text(), c.counts[0]);
        EXPECT_EQ(cell->ordersCountLabel()->text(), c.counts[1]);
        EXPECT_EQ(cell->commentsCountLabel()->text(), c.counts[2]);
        EXPECT_EQ(cell->orangeCoinCountLabel()->text(), c.counts[3]);
    }
    platform::Settings::reset();
}

TEST(MineTCellTest, MenuRowsShowTheirDetailOnlyWhereTheyHaveOneAndButtonsReachTheDelegate)
{
    UserInfoVO info;
    info.InviteCode = "Q7K2";
    auto row = MineTCell::loadMenuRow();
    ASSERT_TRUE(row);
    // One row reused down the menu, as the table reuses it.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        row->setMenuRow(n, "mine_sweep", "扫一扫", info);
        EXPECT_EQ(row->mineNameLab->text(), "扫一扫");
        // Only row 1 and row 4 have a detail; row 4 joins "邀请码:" with the InviteCode. The detail
        // label is hidden exactly when its text is empty, so a reused row hides it again.
        const std::string detail = n == 1 ? "vu商城/签到" : n == 4 ? "邀请码:Q7K2" : "";
        EXPECT_EQ(row->mineTlab->isHidden(), detail.empty());
        EXPECT_EQ(row->mineTlab->text(), detail);
    }

    auto header = MineTCell::loadHeader();
    auto probe = std::make_shared<MineCellDelegateProbe>();
    // With no delegate attached, every tap must do nothing at all.
    for (auto& button : {header->areaButton, header->setButton, header->avatarButton, header->favoritesButton,
                         header->ordersButton, header->commentsButton, header->orangeCoinButton})
        button->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
    EXPECT_TRUE(probe->heard.empty()) << "no delegate, nothing heard";
    header->delegate = probe;
    for (auto& button : {header->areaButton, header->setButton, header->avatarButton, header->favoritesButton,
                         header->ordersButton, header->commentsButton, header->orangeCoinButton})
        button->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
    // The order follows the button list above, so each button is shown to reach its own method.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"area", "settings", "avatar", "favorites", "orders",
                                                      "comments", "coins"}));
}

} // namespace
