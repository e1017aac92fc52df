#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class TableView;
}

class TTS;

// The city chooser "选择城市": every city of the bundle's city list, sorted by
// pinyin and cut into letter sections with an index at the right edge, after
// the city the phone's location found, when there is one. A tapped city
// becomes the current city and the default of later launches, the rest of the
// app hears of it through "updateWeathercCityCode", and the chooser closes.
class CityViewController : public BaseViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate {
public:
    // The section title of the located city; no screen element shows it.
    static constexpr const char* kLocatedSection = "定位到的城市";

    // One city: its weather city code, its name, the first character of its
    // pinyin ("#" for the located city) and the whole pinyin ("" for it).
    struct City {
        std::string cityCode;
        std::string cityName;
        std::string pinyin;
        std::string fullpinyin;
    };
    // Consecutive cities of one letter, or the located city alone.
    struct Section {
        std::string pinyin;
        std::vector<City> citys;
    };

    std::string className() const override { return "CityViewController"; }

    void viewDidLoad() override;

    // The chooser's sections: the located city first when there is one, then
    // the cities of the bundle list (province code to city code to name) sorted
    // by their pinyin text's character codes, one section per first letter. A
    // name the table lacks is left out; a list of another shape gives no city.
    static std::vector<Section> citySections(const nlohmann::ordered_json& bundleList, const TTS& table,
                                             const std::optional<City>& located);

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    std::vector<std::string> sectionIndexTitlesForTableView(platform::TableView& tableView) override;
    int sectionForSectionIndexTitle(platform::TableView& tableView, const std::string& title, int index) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The sections in display order.
    std::vector<Section> cityList;
    const std::shared_ptr<platform::TableView>& cityTableView() const { return cityTableView_; }

private:
    const City* cityAt(const platform::IndexPath& indexPath) const;

    std::shared_ptr<platform::TableView> cityTableView_;
};
