#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "mall/ClassifyModel.h"
#include "mall/DuzedudaZozaSearchViewControllerDelegate.h"
#include "mall/HotSearchTCellDelegate.h"
#include "mall/HotSearchTModel.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class FormRequest;
class SearchBar;
class TableView;
class View;
} // namespace platform

// The mall search: a search bar in the navigation bar and the hot words the
// server suggests ("Merchant/SercherHistorys"). A search starts from the
// keyboard's search key or a tapped word: opened by a search results screen it
// hands the text back to that screen and returns to it, opened by anything
// else it pushes a new results screen for the text. The bar's cancel button
// returns to the mall home. Nothing is stored.
class DuzedudaZozaSearchViewController : public BaseViewController,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate,
                                         public platform::SearchBarDelegate,
                                         public HotSearchTCellDelegate {
public:
    static constexpr const char* kAllCategories = "全部分类";
    static constexpr double kHeaderHeight = 40;

    ~DuzedudaZozaSearchViewController() override;
    std::string className() const override { return "DuzedudaZozaSearchViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The search bar, made on first use; reading it also shows its cancel button.
    std::shared_ptr<platform::SearchBar> mySearchBar();
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& tableView, int section) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;

    void handleHotSearchCCellAction(const std::string& word) override;
    void searchBarSearchButtonClicked(platform::SearchBar& bar) override;
    void searchBarCancelButtonClicked(platform::SearchBar& bar) override;

    // A hot-words reply: the "SearchName" texts of "Data" inside "Data".
    void parserDataWithDictionary(const nlohmann::json& reply);

    // Set by the opener.
    std::vector<std::shared_ptr<ClassifyModel>> classifys;
    std::weak_ptr<platform::ViewController> lastVC;
    std::weak_ptr<DuzedudaZozaSearchViewControllerDelegate> delegate;

    std::vector<std::shared_ptr<HotSearchTModel>> hotSearchTexts;
    std::string newspaperGroupIdx;
    int currentPage = 1;
    int pageSize = 20;

private:
    void initializeProperties();
    void requestHotWords();
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    // Starts a search for the bar's text.
    void search();

    std::shared_ptr<platform::SearchBar> mySearchBar_;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::FormRequest> request_;
};
