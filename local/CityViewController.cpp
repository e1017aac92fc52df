/*
 * Builds and runs the city chooser: viewDidLoad reads the bundled city list and the located city
 * from the user defaults, turns them into sections through citySections, and shows them in a table
 * whose data source and delegate are this controller. The table callbacks read cityList by section
 * and row through cityAt, so an index out of range gives no city instead of a bad access. A tap
 * stores the chosen city in the app delegate, the user defaults and the shared instance, posts a
 * notification and pops the chooser.
 */
#include "local/CityViewController.h"

#include <algorithm>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/RQAppDelegate.h"
#include "local/TTS.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

// The located city of this run, kept by the location code; none until a fix
// of this run has found a city.
std::optional<CityViewController::City> cityChooserLocatedCity()
{
    // The code decides: without "locationcitycode" there is no located city, while a missing name
    // becomes empty; the city gets "#" as its letter and an empty full pinyin.
    auto& defaults = platform::UserDefaults::standard();
    auto code = defaults.stringForKey("locationcitycode");
    if (!code)
        return std::nullopt;
    return CityViewController::City{*code, defaults.stringForKey("locationcityname").value_or(""), "#", ""};
}

nlohmann::ordered_json cityChooserBundleList()
{
    // A resource missing from the bundle or a file the reader cannot read gives null, which
    // citySections turns into no bundle cities.
    auto path = platform::Bundle::pathForResource("SecondCityList", "plist");
    if (path.empty())
        return nullptr;
    return platform::PropertyList::read(path).value_or(nullptr);
}

} // namespace

void CityViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("选择城市", true);
    cityTableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds());
    cityTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    cityTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(cityTableView_);
    // The sections are built once here, and cityList must be set before reloadData because every
    // table callback reads it.
    const TTS table;
    cityList = citySections(cityChooserBundleList(), table, cityChooserLocatedCity());
    cityTableView_->reloadData();
}

std::vector<CityViewController::Section> CityViewController::citySections(const nlohmann::ordered_json& bundleList,
                                                                          const TTS& table,
                                                                          const std::optional<City>& located)
{
    std::vector<City> cities;
    // A province whose value is not an object, or a name that is not a string, is skipped, so a
    // malformed entry drops only itself.
    if (bundleList.is_object()) {
        for (const auto& [province, provinceCities] : bundleList.items()) {
            if (!provinceCities.is_object())
                continue;
            for (const auto& [code, name] : provinceCities.items()) {
                if (!name.is_string())
                    continue;
                // A city the table cannot read has no place in the order and
                // no letter: it is left out rather than listed at random.
                auto pinyin = table.pinyinForWord(name.get<std::string>());
                if (!pinyin || pinyin->empty())
                    continue;
                // The letter is the first byte of the pinyin; until the sort, cities keep the
                // province-then-code order of the ordered JSON.
                cities.push_back({code, name.get<std::string>(), pinyin->substr(0, 1), *pinyin});
            }
        }
    }
    // Plain character codes, no locale: a tone digit sorts before any letter,
    // so 西安 "XI1AN1" comes before 咸阳 "XIAN2YANG2".
    std::stable_sort(cities.begin(), cities.end(),
                     [](const City& a, const City& b) { return a.fullpinyin < b.fullpinyin; });

    std::vector<Section> sections;
    // The located city comes first, alone in a section titled kLocatedSection.
    if (located)
        sections.push_back({kLocatedSection, {*located}});
    // A one-byte letter never equals the located section's multi-byte title, so the first bundle
    // city always opens a new section; after that a section starts at each change of letter, e.g.
    // letters B, B, C give sections B and C.
    for (auto& city : cities) {
        if (sections.empty() || sections.back().pinyin != city.pinyin)
            sections.push_back({city.pinyin, {}});
        sections.back().citys.push_back(std::move(city));
    }
    return sections;
}

int CityViewController::numberOfSectionsInTableView(platform::TableView&)
{
    return static_cast<int>(cityList.size());
}

int CityViewController::numberOfRowsInSection(platform::TableView&, int section)
{
    // A section outside cityList has no rows instead of indexing past the end.
    if (section < 0 || section >= static_cast<int>(cityList.size()))
        return 0;
    return static_cast<int>(cityList[static_cast<std::size_t>(section)].citys.size());
}

const CityViewController::City* CityViewController::cityAt(const platform::IndexPath& indexPath) const
{
    // The pointer points into cityList and stays valid only while cityList is unchanged.
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(cityList.size()))
        return nullptr;
    const auto& citys = cityList[static_cast<std::size_t>(indexPath.section)].citys;
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(citys.size()))
        return nullptr;
    return &citys[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<platform::TableViewCell> CityViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                  const platform::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell("Cell");
    // Only a new cell gets its style, colour and font; a reused one keeps them, and its text is
    // set on every call.
    if (!cell) {
        cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, "Cell");
        cell->setSelectionStyle(platform::TableViewCellSelectionStyle::Gray);
        cell->setBackgroundColor(platform::Color::clear());
        cell->textLabel()->setFont(platform::Font::system(14));
    }
    const City* city = cityAt(indexPath);
    // Two spaces indent the name, and a missing city shows a blank row.
    cell->textLabel()->setText("  " + (city ? city->cityName : std::string()));
    return cell;
}

std::vector<std::string> CityViewController::sectionIndexTitlesForTableView(platform::TableView&)
{
    std::vector<std::string> titles;
    // Each section gives its first city's letter, or its own title when it has no cities; the
    // located section gives "#" from its city.
    for (const auto& section : cityList)
        titles.push_back(section.citys.empty() ? section.pinyin : section.citys.front().pinyin);
    return titles;
}

// Jumps to the first section whose first city carries the title's letter; an unknown title goes to
// section 0.
int CityViewController::sectionForSectionIndexTitle(platform::TableView&, const std::string& title, int)
{
    for (std::size_t i = 0; i < cityList.size(); ++i)
        if (!cityList[i].citys.empty() && cityList[i].citys.front().pinyin == title)
            return static_cast<int>(i);
    return 0;
}

void CityViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const City* chosen = cityAt(indexPath);
    if (!chosen)
        return;
    // The city is copied, so the values stored below do not depend on cityList staying unchanged.
    const City city = *chosen;
    // Without an app delegate only the defaults and the shared instance get the city.
    if (auto delegate = ConnectionManager::getAppDelegate()) {
        delegate->strCityCode = city.cityCode;
        delegate->strCityName = city.cityName;
    }
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString("defaultcitycode", city.cityCode);
    defaults.setString("defaultcityname", city.cityName);
    auto& common = CommonInstance::instance();
    common.cityCode = city.cityCode;
    common.cityName = city.cityName;
    // The notice is posted after all three stores hold the new city, so listeners that read any of
    // them see it.
    platform::NotificationCenter::defaultCenter().post("updateWeathercCityCode");
    // The chooser closes only when it sits in a navigation stack.
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
