/*
 * Checks the city chooser in two ways. Plain tests feed the TTS reading table and
 * CityViewController::citySections a province-to-code-to-name map, taken from the bundle or
 * written inline. Fixture tests push a CityViewController onto the launched app's selected
 * navigation stack. citySections turns the map into lettered sections, optionally led by a
 * located-city section, and shapeOf flattens them into letter and name pairs so that one
 * comparison checks both grouping and order. The chooser tests set location defaults, observe the
 * city-change notification and relaunch the app to show that a choice persists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "core/RQAppDelegate.h"
#include "local/CityViewController.h"
#include "local/TTS.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using nlohmann::ordered_json;
using City = CityViewController::City;

namespace {

// Section letters and the names of their cities, in display order.
using Shape = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Codes and readings are dropped, so two results compare equal when their section letters and city
// names match in order.
Shape shapeOf(const std::vector<CityViewController::Section>& sections)
{
    Shape shape;
    for (const auto& section : sections) {
        std::vector<std::string> names;
        for (const auto& city : section.citys)
            names.push_back(city.cityName);
        shape.emplace_back(section.pinyin, names);
    }
    return shape;
}

} // namespace

TEST(CityTableTest, EveryBundledCityHasAReadingAndTheTableKeepsItsOwnReadings)
{
    const TTS table;
    // The count pins the table's size, so adding or removing any entry changes it.
    EXPECT_EQ(table.cityPinyins.size(), 378u);
    auto bundle = platform::PropertyList::read(platform::Bundle::pathForResource("SecondCityList", "plist"));
    ASSERT_TRUE(bundle && bundle->is_object());
    std::size_t cities = 0;
    // Each province maps codes to names, and every bundled name must have a whole-name reading; a
    // name without one is reported with its code.
    for (const auto& [province, names] : bundle->items())
        for (const auto& [code, name] : names.items()) {
            ++cities;
            EXPECT_TRUE(table.pinyinForWord(name.get<std::string>())) << name << " (" << code << ") would vanish";
        }
    // This floor keeps an empty or misread bundle from passing the loop with no checks made.
    EXPECT_GT(cities, 300u);

    // Whole names are looked up as stored in the table, tone digits included.
    const std::vector<std::pair<std::string, std::string>> readings = {
        {"长春", "ZHANG3CHUN1"}, {"厦门", "SHA4MEN2"}, {"宿州", "XIU3ZHOU1"}, {"吕梁", "LV3LIANG2"},
        {"海安", "HAN3AN1"},     {"江阴", "JIANG1YIN1"}, {"四平", "SI4PING2"}, {"阿拉善左旗", "A1LA1SHAN4ZUO3QI2"}};
    for (const auto& [name, pinyin] : readings)
        EXPECT_EQ(table.pinyinForWord(name), pinyin) << name;
    EXPECT_EQ(table.pinyinForWord("火星"), std::nullopt);
    // Both an unknown name and the empty string give no reading.
    EXPECT_EQ(table.pinyinForWord(""), std::nullopt);
}

TEST(CityTableTest, CharacterReadingsComeFromTheBracketsAfterTheCharacter)
{
    TTS table;
    // A fresh table has an empty sDict, so no single character has a reading.
    EXPECT_EQ(table.pinyinFor("长"), std::nullopt) << "nothing fills the character readings";
    // A reading is the text between the brackets that follow the character. "缺[" has no closing
    // bracket, so it gives none.
    table.sDict = "长[ZHANG3]宁[NING2]缺[";
    EXPECT_EQ(table.pinyinFor("宁"), "NING2");
    EXPECT_EQ(table.pinyinFor("缺"), std::nullopt);
    EXPECT_EQ(table.pinyinFor("无"), std::nullopt);
}

TEST(CityTableTest, CitiesAreSortedByCharacterCodesAndCutIntoLetterSections)
{
    const TTS table;
    // The map includes entries that must drop out: "火星城" has no reading, "2" maps to a number, and
    // province "03" is not an object.
    const auto list = ordered_json::parse(R"({
        "01": {"101110101": "西安", "101110200": "咸阳", "101250101": "长沙", "101060101": "长春"},
        "02": {"101230201": "厦门", "101220701": "宿州", "1": "火星城", "2": 7},
        "03": "not a province",
        "04": {"101180101": "郑州", "101110300": "延安", "101250601": "安庆"}
    })");
    struct Case {
        const char* name;
        std::optional<City> located;
        Shape expected;
    };
    // The letter comes from the table's reading. For example, 长春 reads ZHANG3CHUN1 and so sits
    // under Z, and 宿州 reads XIU3ZHOU1 and so sits under X.
    const std::vector<Case> cases = {
        {"no located city",
         std::nullopt,
         {{"A", {"安庆"}},
          {"S", {"厦门"}},
          {"X", {"西安", "咸阳", "宿州"}},
          {"Y", {"延安"}},
          {"Z", {"长春", "长沙", "郑州"}}}},
        {"located city first",
         City{"101210401", "宁波", "#", ""},
         {{CityViewController::kLocatedSection, {"宁波"}},
          {"A", {"安庆"}},
          {"S", {"厦门"}},
          {"X", {"西安", "咸阳", "宿州"}},
          {"Y", {"延安"}},
          {"Z", {"长春", "长沙", "郑州"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sections = CityViewController::citySections(list, table, c.located);
        EXPECT_EQ(shapeOf(sections), c.expected);
    }
    const auto sections = CityViewController::citySections(list, table, std::nullopt);
    // Without a located city, index 2 is the X section, and its first city keeps its code, its
    // letter and its full reading.
    const City& xian = sections[2].citys[0];
    EXPECT_EQ(xian.cityCode, "101110101");
    EXPECT_EQ(xian.pinyin, "X");
    EXPECT_EQ(xian.fullpinyin, "XI1AN1");

    // Null, an empty object and an array all give no sections; with a located city, only the
    // located section remains.
    for (const ordered_json& empty : {ordered_json(nullptr), ordered_json::object(), ordered_json::array({1})}) {
        SCOPED_TRACE(empty.dump());
        EXPECT_TRUE(CityViewController::citySections(empty, table, std::nullopt).empty());
        EXPECT_EQ(shapeOf(CityViewController::citySections(empty, table, City{"9", "宁波", "#", ""})),
                  (Shape{{CityViewController::kLocatedSection, {"宁波"}}}));
    }
}

// Unlike the activity fixture, this one has no SetUp, so each test launches the app itself and
// sets defaults around the launch.
class CityChooserTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::NavigationController> stack()
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    }

    std::shared_ptr<CityViewController> openChooser()
    {
        auto chooser = std::make_shared<CityViewController>();
        stack()->pushViewController(chooser, false);
        // One second lets the chooser load and lay out its table.
        app.ui().wait(1);
        return chooser;
    }

    AppHarness app;
};

TEST_F(CityChooserTest, TheLocatedCityLeadsTheListAndTheIndex)
{
    app.launch();
    // Located elsewhere than the first launch's default city, 宁波.
    platform::UserDefaults::standard().setString("locationcitycode", "101210701");
    platform::UserDefaults::standard().setString("locationcityname", "温州");
    auto chooser = openChooser();

    EXPECT_TRUE(app.ui().shows("选择城市"));
    auto table = chooser->cityTableView();
    ASSERT_TRUE(table);
    ASSERT_GE(table->sectionIndexTitles().size(), 3u);
    // The index begins with "#" for the located section, and that section holds just the one city.
    EXPECT_EQ(table->sectionIndexTitles()[0], "#");
    EXPECT_EQ(table->sectionIndexTitles()[1], "A");
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    // Rows show a city name after two leading spaces; the first-launch default city does not
    // appear.
    EXPECT_TRUE(app.ui().shows("  温州"));
    EXPECT_FALSE(app.ui().shows("  宁波"));
    EXPECT_EQ(chooser->sectionForSectionIndexTitle(*table, "Z", 0), table->numberOfSections() - 1);
    // "Z" maps to the last section, while an unknown title falls back to section 0, whatever index
    // is passed.
    EXPECT_EQ(chooser->sectionForSectionIndexTitle(*table, "?", 5), 0);

    // The default is set to a different code, so the tap must overwrite it.
    platform::UserDefaults::standard().setString("defaultcitycode", "101210101");
    ASSERT_TRUE(app.ui().tap("  温州"));
    app.ui().wait(1);
    EXPECT_EQ(LaunchSupport::stored("defaultcitycode"), "101210701") << "the located city becomes the default too";
    EXPECT_EQ(CommonInstance::instance().cityName, "温州");
}

TEST_F(CityChooserTest, AChosenCityIsCurrentAndTheDefaultBeforeTheAppHearsOfIt)
{
    app.launch();
    // With no located code, the list has no located section.
    platform::UserDefaults::standard().removeObject("locationcitycode");
    auto chooser = openChooser();
    auto table = chooser->cityTableView();
    ASSERT_FALSE(table->sectionIndexTitles().empty());
    EXPECT_EQ(table->sectionIndexTitles()[0], "A") << "without a located city the index starts with a letter";

    std::vector<std::string> heard;
    // The observer records the shared city and the stored default at the moment the notification
    // arrives. This shows both are updated before it is posted.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        "updateWeathercCityCode", [&heard](const platform::Notification&) {
            const auto& common = CommonInstance::instance();
            heard.push_back(common.cityCode + " " + common.cityName + " " +
                            platform::UserDefaults::standard().stringForKey("defaultcitycode").value_or("?"));
        });
    const auto& titles = table->sectionIndexTitles();
    // std::find returns the end position when "Z" is absent, giving an index one past the last
    // title.
    const int z = static_cast<int>(std::find(titles.begin(), titles.end(), "Z") - titles.begin());
    // Scrolling to Z brings 长沙 on screen so it can be tapped.
    table->scrollToSectionIndex(z);
    app.ui().wait(1);
    ASSERT_TRUE(app.ui().tap("  长沙"));
    app.ui().wait(1);

    // Exactly one notification arrives, and it already carries the new code, name and default.
    EXPECT_EQ(heard, std::vector<std::string>{"101250101 长沙 101250101"});
    EXPECT_EQ(app.delegate()->strCityCode, "101250101");
    EXPECT_EQ(app.delegate()->strCityName, "长沙");
    // Only the root remains on the stack after the tap.
    EXPECT_EQ(stack()->viewControllers().size(), 1u) << "the chooser closes";

    // The choice is on disk: a launch whose location is refused falls back on it.
    platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorization::Denied);
    app.relaunch();
    EXPECT_EQ(LaunchSupport::stored("defaultcityname"), "长沙");
    EXPECT_EQ(CommonInstance::instance().cityCode, "101250101");
    EXPECT_EQ(CommonInstance::instance().cityName, "长沙");
}
