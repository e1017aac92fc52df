/*
 * Lists the reviews of one shop or goods item in a table, page by page. loadView registers the
 * layout once, and builds it directly when the layout gives no table. viewDidLoad wires the table
 * to this screen and installs a PagedList, which calls pageRequest, readPage and reloadRows as
 * pages arrive, and pageFailed on failure. Rows come from commentContents, and heights are
 * measured on a single template cell. saleId and type must be set before the view loads, because
 * pageRequest sends them.
 */
#include "mall/DuzedudaZozaCommentListViewController.h"

#include <functional>

#include "core/MallRequest.h"
#include "mall/DuzedudaZozaCommentListTCell.h"
#include "mall/DuzedudaZozaCommentListTModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Device.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/TableView.h"

namespace {

using Screen = DuzedudaZozaCommentListViewController;

// The layout: a white screen filled by the table, whose rows start below the
// bars by the inset they give it and run on down to the screen's foot.
platform::LayoutBundle::Objects build(Screen* owner)
{
    const auto size = platform::Device::screenSize();
    // The root view and the table both span the whole screen.
    auto root = std::make_shared<platform::View>(platform::Rect{0, 0, size.width, size.height});
    root->setBackgroundColor(platform::Color::white());
    auto table = std::make_shared<platform::TableView>(platform::Rect{0, 0, size.width, size.height});
    root->addSubview(table);
    // The table is handed to the screen only when an owner is given.
    if (owner)
        owner->tableView = table;
    return {root};
}

} // namespace

std::shared_ptr<Screen> Screen::loadFromLayout()
{
    // Returns a plain screen; its layout loads later, in loadView.
    return std::make_shared<Screen>();
}

bool Screen::isReviewedType(const std::string& type)
{
    // Only the exact texts "1" and "2" count; any other text is false.
    return type == "1" || type == "2";
}

void Screen::loadView()
{
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout<Screen>(kLayoutName, std::function<platform::LayoutBundle::Objects(Screen*)>(build));
    auto objects = platform::LayoutBundle::load(kLayoutName, this);
    // The direct build guarantees viewDidLoad a non-null tableView.
    if (objects.empty() || !tableView)
        objects = build(this);
    setView(objects.front());
}

void Screen::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("评 论", true);
    tableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    tableView->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    tableView->registerCellFactory(DuzedudaZozaCommentListTCell::kLayoutName,
                                   [] { return DuzedudaZozaCommentListTCell::loadFromLayout(); });
    // The table's pull indicators end right after each request starts.
    paging_ = PagedList<DuzedudaZozaCommentListTModel>::create(
        sharedAs<PagedListDelegate<DuzedudaZozaCommentListTModel>>(), MallRequest::listRules(0));
    paging_->install(*tableView);
}

int Screen::currentPage() const
{
    // Before viewDidLoad creates the paging, this reports page 1.
    return paging_ ? paging_->pageNumber() : 1;
}

std::shared_ptr<platform::FormRequest> Screen::pageRequest(int, int page)
{
    // Page and PageSize are sent as decimal text, together with the id and type set by the opener.
    return MallRequest::requestWithUrlStr(
        MallRequest::urlWithPath("Merchant/QueryComments", {{"Id", saleId},
                                                            {"Type", type},
                                                            {"Page", std::to_string(page)},
                                                            {"PageSize", std::to_string(MallRequest::kPageSize)}}));
}

ListPage<DuzedudaZozaCommentListTModel> Screen::readPage(int, int, platform::FormRequest& request)
{
    const nlohmann::json reply = MallRequest::replyObject(request);
    // Records sit under the reply's Data.Data; anything other than an array gives an empty page.
    const nlohmann::json& list = platform::json::member(platform::json::member(reply, "Data"), "Data");
    std::vector<std::shared_ptr<DuzedudaZozaCommentListTModel>> records;
    if (list.is_array()) {
        for (const auto& entry : list) {
            auto record = std::make_shared<DuzedudaZozaCommentListTModel>();
            record->initWithDictionary(entry);
            records.push_back(std::move(record));
        }
    }
    return ListPage<DuzedudaZozaCommentListTModel>::of(std::move(records));
}

void Screen::reloadRows()
{
    tableView->reloadData();
}

void Screen::pageFailed(int, int, platform::FormRequest&)
{
    MallRequest::showFailureAlert();
}

int Screen::numberOfRowsInSection(platform::TableView& table, int section)
{
    (void)table;
    (void)section;
    // One row per review across every page shown so far.
    return static_cast<int>(commentContents().size());
}

std::shared_ptr<platform::TableViewCell> Screen::cellForRowAtIndexPath(platform::TableView& table,
                                                                       const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<DuzedudaZozaCommentListTCell>(
        table.dequeueReusableCell(DuzedudaZozaCommentListTCell::kLayoutName, indexPath));
    // A missing or differently typed reused cell is replaced with a new one from the layout.
    if (!cell)
        cell = DuzedudaZozaCommentListTCell::loadFromLayout();
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the loaded reviews keeps whatever the cell already showed.
    if (row < commentContents().size())
        cell->setModel(commentContents()[row]);
    return cell;
}

double Screen::heightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath)
{
    (void)table;
    auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the loaded reviews gets no height.
    if (row >= commentContents().size())
        return 0;
    // The template is made once and reused to measure every row.
    if (!templateCell_)
        templateCell_ = DuzedudaZozaCommentListTCell::loadFromLayout();
    // Only the text is set, because the rest of the cell has a fixed layout and the height depends
    // on the text alone.
    templateCell_->setContentText(platform::json::textValue(commentContents()[row]->Detail));
    return templateCell_->fittingHeight();
}

double Screen::heightForFooterInSection(platform::TableView& table, int section)
{
    (void)table;
    (void)section;
    // A tenth of a point, so the footer takes practically no space.
    return 0.1;
}
