/*
 * Shows two tabs of comments as the two segments of one PagedList: tab 0 asks the comment API for
 * "me" and tab 1 for "other". The list owns the paging and calls back here to build each request,
 * read each reply, reload the rows and report failures, while the table reads the shown rows back
 * from it by row index. Tapping a row turns the comment's type value into the screen for what was
 * commented and pushes that screen.
 */
#include "news/MyComViewController.h"

#include "core/ActivityPageScreen.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MallPageScreen.h"
#include "core/MessageTool.h"
#include "core/MyActiveView.h"
#include "core/NewsListVO.h"
#include "core/RQAppDelegate.h"
#include "core/ScreenFactory.h"
#include "core/UrlValue.h"
#include "news/ArticleReadLink.h"
#include "news/ComListBO.h"
#include "news/ComListCell.h"
#include "news/NewsDetaViewController.h"
#include "news/NewsWebViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace json = platform::json;

namespace {

// The tab header sits below the top 64 points and is 46 high, so the table starts at 110; on a
// 667-point screen the table gets 667 - 46 - 64 = 557 points.
constexpr double kMyComTabsTop = 64;
constexpr double kMyComTabsHeight = 46;
// Indexed by tab number, so this order must match the header titles: tab 0, "我的评论", asks for "me".
constexpr const char* kMyComModes[] = {"me", "other"};
// An ArticleRead link names the comment and like counts as its values 7 and 8.
constexpr std::size_t kMyComLinkValuesWithCounts = 9;

// The type value goes through a JSON value, so json::intValue decides the number; that number
// picks both the cell layout and the screen a tap opens.
int myComTypeOf(const ComListVO& comment) { return json::intValue(nlohmann::json(comment.ComTypeValue)); }

} // namespace

void MyComViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("评 论", true);
    const platform::Size screen = platform::Device::screenSize();
    tabHeader_ = std::make_shared<MyActiveView>(platform::Rect{0, kMyComTabsTop, screen.width, kMyComTabsHeight},
                                                std::vector<std::string>{"我的评论", "评论我的"});
    tabHeader_->setDelegate(std::weak_ptr<MyActiveDelegate>(sharedAs<MyActiveDelegate>()));
    view()->addSubview(tabHeader_);

    tableView_ = std::make_shared<platform::TableView>(
        platform::Rect{0, kMyComTabsTop + kMyComTabsHeight, screen.width, screen.height - kMyComTabsHeight - kMyComTabsTop});
    tableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);

    ListState::Rules rules;
    rules.segments = 2;
    // A page past the end stays counted: the next pull-up asks for the page after it.
    rules.emptyPageCounts = true;
    rules.showsProgress = true;
    list_ = PagedList<ComListVO>::create(sharedAs<PagedListDelegate<ComListVO>>(), rules);
    list_->install(*tableView_);
}

void MyComViewController::headerRereshing()
{
    list_->pullDown();
}

void MyComViewController::footerRereshing()
{
    list_->pullUp();
}

void MyComViewController::MyActiveViewdidSelect(int index)
{
    // Any index other than the two tabs is ignored and leaves the list as it was.
    if (index != 0 && index != 1)
        return;
    // The list belongs to the tab shown: both start again from page 1, and the
    // chosen one shows no rows until its first page comes.
    list_->reset(0);
    list_->reset(1);
    list_->showSegment(index);
    list_->loadFirstPage(index);
}

std::shared_ptr<platform::FormRequest> MyComViewController::pageRequest(int tab, int page)
{
    // For tab 1 and page 2 this gives the base address plus
    // "User/QueryCommentWithMe/other?Token=…&Page=2&PageSize=15", with the login token escaped for
    // the query.
    const std::string url = platform::Settings::value("CmsApiBaseUrl") + "User/QueryCommentWithMe/" + kMyComModes[tab] +
                            "?Token=" + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken) +
                            "&Page=" + std::to_string(page) + "&PageSize=" + std::to_string(kPageSize);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    return request;
}

ListPage<ComListVO> MyComViewController::readPage(int, int, platform::FormRequest& request)
{
    // A body that does not parse becomes a null JSON value rather than stopping here; the rows
    // come from the Data member nested inside the reply's Data member.
    const auto reply = json::parse(request.responseString()).value_or(nullptr);
    // A reply whose code cannot be read asks for neither a message nor a new login.
    return ListPage<ComListVO>::ofCode(
        takeReplyCode(reply), [&] { return ComListBO::getMyComListData(json::member(json::member(reply, "Data"), "Data")); });
}

void MyComViewController::reloadRows()
{
    tableView_->reloadData();
}

void MyComViewController::pageFailed(int, int, platform::FormRequest& request)
{
    // A request that could not even be built fails silently; every other failure asks the reader
    // to try again later.
    if (request.error().code != platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("请求失败，请稍后再试!", true);
}

int MyComViewController::numberOfRowsInSection(platform::TableView&, int) { return static_cast<int>(comments().size()); }

std::shared_ptr<platform::TableViewCell> MyComViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                    const platform::IndexPath& indexPath)
{
    // The list can give no record for a row; that row still gets a plain comment cell with nothing
    // filled in.
    auto shown = list_->recordAt(indexPath.row);
    if (!shown)
        return ComListCell::dequeue(tableView, ComListCell::MyComment);
    const auto& comment = *shown;
    // Type 1 comments are on shops and get the shop layout; every other type uses the plain
    // comment layout.
    auto cell = ComListCell::dequeue(tableView, myComTypeOf(comment) == 1 ? ComListCell::MyShopComment : ComListCell::MyComment);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    cell->showMyComment(comment, RQAppDelegate::getChooseColor());
    return cell;
}

double MyComViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    auto comment = list_->recordAt(indexPath.row);
    if (!comment)
        return ComListCell::kMyRowHeight;
    // The row grows by the measured height of the comment text on top of the fixed row height.
    return ComListCell::kMyRowHeight + ComListCell::heightForMessageString(comment->ComDetail);
}

void MyComViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (auto comment = list_->recordAt(indexPath.row))
        open(*comment);
}

std::shared_ptr<NewsListVO> MyComViewController::articleOf(const ComListVO& comment)
{
    auto record = std::make_shared<NewsListVO>();
    record->newsID = comment.ComTypeIndex;
    record->newsTypeValue = comment.ComTypeValue;
    record->newsUrl = comment.ComUrl;
    record->newsTitle = comment.ComArticleTitle;
    // Counts are copied only from an ArticleRead link with at least 9 values, which has indexes 0
    // to 8 and so values 7 and 8; any other address leaves the counts as NewsListVO sets them.
    if (ArticleReadLink::matches(comment.ComUrl) && ArticleReadLink::valueCount(comment.ComUrl) >= kMyComLinkValuesWithCounts) {
        auto linked = ArticleReadLink::read(comment.ComUrl);
        record->newsCommentCount = linked->newsCommentCount;
        record->newsZambiaCount = linked->newsZambiaCount;
    }
    return record;
}

void MyComViewController::open(const ComListVO& comment)
{
    // A comment with no address has nothing left to open, so the reader gets an alert and no
    // screen.
    if (comment.ComUrl.empty()) {
        auto alert = std::make_shared<platform::AlertView>("提示", "该评论对象已不存在!");
        alert->addButtonWithTitle("确定");
        alert->show();
        return;
    }
    std::shared_ptr<platform::ViewController> screen;
    // Types 1 and 2 open the shop or goods page, 4, 7 and 10 the article, 12 the activity sign-up
    // page, and any other type opens the comment's address in a web screen.
    switch (const int type = myComTypeOf(comment)) {
    case 1:
    case 2: {
        screen = ScreenFactory::make(type == 1 ? "DuzedudaZozaShopsDetailViewController"
                                               : "DuzedudaZozaGoodsDetailViewController");
        // When the factory's screen is not a mall page, the address is not handed over, but the
        // screen is still pushed.
        if (auto page = std::dynamic_pointer_cast<MallPageScreen>(screen))
            page->setPage(comment.ComUrl, comment.ComTypeIndex, comment.ComArticleTitle, "");
        break;
    }
    case 4:
    case 7:
    case 10: {
        auto article = std::make_shared<NewsDetaViewController>();
        article->setNewsListVO(articleOf(comment));
        screen = article;
        break;
    }
    case 12: {
        screen = ScreenFactory::make("FoundSignUpViewController");
        if (auto page = std::dynamic_pointer_cast<ActivityPageScreen>(screen))
            page->setActivity(comment.ComUrl, comment.ComTypeIndex, "", comment.ComArticleTitle, "");
        break;
    }
    default: {
        auto web = std::make_shared<NewsWebViewController>();
        web->newsWebUrl = comment.ComUrl;
        screen = web;
        break;
    }
    }
    // Without a navigation controller the chosen screen is dropped and the tap shows nothing.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
