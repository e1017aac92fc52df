/*
 * Runs the mall search screen. At load it puts the search bar in the navigation bar, makes itself
 * the table's source and delegate, and asks the server once for hot words. Each reply becomes a
 * record, and the table's single row shows the first record's words as a HotSearchTCell. A tapped
 * word or the search key sends the bar's text to search(), which hands it back to the results
 * screen that opened this one, or else pushes a new results screen.
 */
#include "mall/DuzedudaZozaSearchViewController.h"

#include "core/MallRequest.h"
#include "mall/DuzedudaZozaSeachResultViewController.h"
#include "mall/HotSearchTCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

namespace {

const platform::Color kHotWordsBackground = platform::Color::rgb255(241, 241, 241);
constexpr double kHotWordsFooterHeight = 1;

} // namespace

// Clears the callbacks and cancels any request still running, so no reply can reach this
// controller after it is gone.
DuzedudaZozaSearchViewController::~DuzedudaZozaSearchViewController()
{
    if (request_)
        request_->clearDelegatesAndCancel();
}

void DuzedudaZozaSearchViewController::loadView()
{
    tableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds(), platform::TableViewStyle::Plain);
    tableView_->setBackgroundColor(kHotWordsBackground);
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    setView(tableView_);
}

void DuzedudaZozaSearchViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // On the phone's current systems the bar itself is the title view.
    navigationItem().setTitleView(mySearchBar());
    initializeProperties();
    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::Default);
    // sharedAs needs the controller to be owned by a shared_ptr by the time it loads.
    tableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    tableView_->registerCellFactory(HotSearchTCell::kLayoutName, [] { return HotSearchTCell::loadFromLayout(); });
    // Hot words are asked for only here, once per loaded view, using the group index read just
    // before.
    requestHotWords();
}

void DuzedudaZozaSearchViewController::initializeProperties()
{
    // The group index comes from settings and is read again in viewWillAppear. Only the copy read
    // here goes into the hot-words request.
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    currentPage = 1;
    pageSize = 20;
}

void DuzedudaZozaSearchViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    navigationItem().setHidesBackButton(true);
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
}

void DuzedudaZozaSearchViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The bar asks for the keyboard as soon as it can take it.
    if (auto bar = mySearchBar(); !bar->isFirstResponder())
        bar->becomeFirstResponder();
}

std::shared_ptr<platform::SearchBar> DuzedudaZozaSearchViewController::mySearchBar()
{
    // The bar is made on first use, and the same instance is returned afterwards. Its delegate is
    // this controller, so the search and cancel keys reach the handlers below.
    if (!mySearchBar_) {
        mySearchBar_ = std::make_shared<platform::SearchBar>(
            platform::Rect{0, 0, platform::Device::screenSize().width - 20, 30});
        mySearchBar_->setPlaceholder("请输入商家名和商品名");
        mySearchBar_->setTintColor(platform::Color::white());
        mySearchBar_->setDelegate(sharedAs<platform::SearchBarDelegate>());
    }
    // Runs on every call, not just the first, so any caller of mySearchBar shows the cancel
    // button, animated.
    mySearchBar_->setShowsCancelButton(true, true);
    return mySearchBar_;
}

void DuzedudaZozaSearchViewController::requestHotWords()
{
    // An empty key with page 1 and 20 per page, taken from initializeProperties, asks for the
    // first page of suggestions.
    const std::string url = MallRequest::urlWithPath(
        "Merchant/SercherHistorys", {{"Key", ""},
                                     {"Page", std::to_string(currentPage)},
                                     {"PageSize", std::to_string(pageSize)},
                                     {"NewsPaperCodeIdx", newspaperGroupIdx}});
    request_ = MallRequest::requestWithUrlStr(url);
    request_->onFinished = platform::weakCall(this, &DuzedudaZozaSearchViewController::requestFinished);
    request_->onFailed = platform::weakCall(this, &DuzedudaZozaSearchViewController::requestFailed);
    request_->startAsynchronous();
}

void DuzedudaZozaSearchViewController::requestFinished(platform::FormRequest& request)
{
    // Clearing request_ here while keep holds the request lets the handler finish before the
    // request can be freed. The failure path below works the same way.
    auto keep = std::exchange(request_, nullptr);
    parserDataWithDictionary(MallRequest::replyObject(request));
}

void DuzedudaZozaSearchViewController::requestFailed(platform::FormRequest&)
{
    auto keep = std::exchange(request_, nullptr);
    MallRequest::showFailureAlert();
}

void DuzedudaZozaSearchViewController::parserDataWithDictionary(const nlohmann::json& reply)
{
    // The code is not read: whatever words a reply holds are shown.
    auto record = std::make_shared<HotSearchTModel>();
    // Each reply appends a new record, and the rows read only the first one.
    record->setDataArray(HotSearchTModel::wordsOf(reply));
    hotSearchTexts.push_back(std::move(record));
    tableView_->reloadData();
}

int DuzedudaZozaSearchViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // The section always has one row, even before a reply; its cell lays out all the hot words.
    return 1;
}

std::shared_ptr<platform::TableViewCell> DuzedudaZozaSearchViewController::cellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<HotSearchTCell>(table.dequeueReusableCell(HotSearchTCell::kLayoutName, indexPath));
    if (!cell)
        cell = HotSearchTCell::loadFromLayout();
    cell->setDelegate(sharedAs<HotSearchTCellDelegate>());
    // Before any reply arrives the cell gets a null model.
    cell->setModel(hotSearchTexts.empty() ? nullptr : hotSearchTexts.front());
    return cell;
}

double DuzedudaZozaSearchViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    // The height comes from the number of words; before a reply that number is 0.
    return HotSearchTCell::heightFor(hotSearchTexts.empty() ? 0 : hotSearchTexts.front()->dataArray().size());
}

double DuzedudaZozaSearchViewController::heightForHeaderInSection(platform::TableView&, int)
{
    return kHeaderHeight;
}

double DuzedudaZozaSearchViewController::heightForFooterInSection(platform::TableView&, int)
{
    // The 1-point footer shows the table's grey background as a thin strip under the words.
    return kHotWordsFooterHeight;
}

std::shared_ptr<platform::View> DuzedudaZozaSearchViewController::viewForHeaderInSection(platform::TableView&, int)
{
    const double width = platform::Device::screenSize().width;
    // The header is built anew each time the table asks for it, with a grey caption 20 points in
    // from the left on the same grey as the table.
    auto header = std::make_shared<platform::View>(platform::Rect{0, 0, width, kHeaderHeight});
    header->setBackgroundColor(kHotWordsBackground);
    auto label = std::make_shared<platform::Label>(platform::Rect{20, 15, width, 20});
    label->setTextColor(platform::Color::rgb255(150, 150, 150));
    label->setText("热门搜索");
    header->addSubview(label);
    return header;
}

// Dragging the list hides the keyboard.
void DuzedudaZozaSearchViewController::scrollViewWillBeginDragging(platform::ScrollView&)
{
    mySearchBar()->resignFirstResponder();
}

// The tapped word replaces the bar's text, so search() reads it the same way as typed text.
void DuzedudaZozaSearchViewController::handleHotSearchCCellAction(const std::string& word)
{
    mySearchBar()->setText(word);
    search();
}

void DuzedudaZozaSearchViewController::searchBarSearchButtonClicked(platform::SearchBar&)
{
    search();
}

void DuzedudaZozaSearchViewController::searchBarCancelButtonClicked(platform::SearchBar&)
{
    mySearchBar()->resignFirstResponder();
    // Cancel goes back to the navigation stack's root screen, not to the one just before.
    if (auto stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
}

void DuzedudaZozaSearchViewController::search()
{
    auto bar = mySearchBar();
    const std::string text = bar->text();
    bar->resignFirstResponder();
    auto stack = navigationController();
    // When the opener is a results screen, the text goes back to it through delegate with the
    // category reset to all, and this screen pops. If the opener was freed or is something else,
    // the cast gives null and a new results screen is pushed.
    if (std::dynamic_pointer_cast<DuzedudaZozaSeachResultViewController>(lastVC.lock())) {
        if (auto receiver = delegate.lock())
            receiver->passValueWithSearchText(text, kAllCategories, classifys);
        // Without a navigation controller neither the pop nor the push happens, but the delegate
        // has still been told.
        if (stack)
            stack->popViewControllerAnimated(true);
        return;
    }
    auto results = std::make_shared<DuzedudaZozaSeachResultViewController>();
    // A new results screen starts on all categories and gets the opener's category list and the
    // search text.
    results->goodsLeftText = kAllCategories;
    results->classifys = classifys;
    results->searchText = text;
    if (stack)
        stack->pushViewController(results, true);
}
