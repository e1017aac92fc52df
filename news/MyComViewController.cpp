#include "news/MyComViewController.h"

#include "core/ActivityPageScreen.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MallPageScreen.h"
#include "core/MessageTool.h"
#include "core/MyActiveView.h"
#include "core/NewsListVO.h"
#include "core/ReplyCode.h"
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
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace json = platform::json;

namespace {

constexpr double kMyComTabsTop = 64;
constexpr double kMyComTabsHeight = 46;
constexpr const char* kMyComModes[] = {"me", "other"};
// An ArticleRead link names the comment and like counts as its values 7 and 8.
constexpr std::size_t kMyComLinkValuesWithCounts = 9;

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

    footer_ = platform::RefreshFooter::attach(*tableView_, platform::weakCall(this, &MyComViewController::footerRereshing));
    header_ = platform::RefreshHeader::attach(*tableView_, platform::weakCall(this, &MyComViewController::headerRereshing));
    comments_.clear();
    header_->beginRefreshing();
}

void MyComViewController::headerRereshing()
{
    page_ = 1;
    ++generation_;
    requestCurrentTab();
}

void MyComViewController::footerRereshing()
{
    ++page_;
    requestCurrentTab();
}

void MyComViewController::requestCurrentTab()
{
    if (tab_ == 0 || tab_ == 1)
        getQueryCommentWithMeRequest(kMyComModes[tab_]);
}

void MyComViewController::MyActiveViewdidSelect(int index)
{
    comments_.clear();
    tableView_->reloadData();
    page_ = 1;
    tab_ = index;
    ++generation_;
    requestCurrentTab();
}

void MyComViewController::getQueryCommentWithMeRequest(const std::string& mode)
{
    requests_.showProgress();
    const std::string url = platform::Settings::value("CmsApiBaseUrl") + "User/QueryCommentWithMe/" + mode +
                            "?Token=" + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken) +
                            "&Page=" + std::to_string(page_) + "&PageSize=" + std::to_string(kPageSize);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    request->userInfo = {{"tab", tab_}, {"page", page_}, {"generation", generation_}};
    request->onFinished = platform::weakCall(this, &MyComViewController::requestFinished);
    request->onFailed = platform::weakCall(this, &MyComViewController::requestFailed);
    requests_.add(request);
    request->startAsynchronous();
}

bool MyComViewController::isCurrent(const platform::FormRequest& request) const
{
    return json::intValue(json::member(request.userInfo, "tab")) == tab_ &&
           json::intValue(json::member(request.userInfo, "generation")) == generation_;
}

void MyComViewController::requestFinished(platform::FormRequest& request)
{
    requests_.hideProgress();
    if (!isCurrent(request)) {
        endRefreshing();
        return;
    }
    const auto reply = json::parse(request.responseString()).value_or(nullptr);
    const auto code = ReplyCode::of(reply);
    if (code && *code == 0) {
        if (json::intValue(json::member(request.userInfo, "page")) == 1)
            comments_.clear();
        auto page = ComListBO::getMyComListData(json::member(json::member(reply, "Data"), "Data"));
        comments_.insert(comments_.end(), page.begin(), page.end());
    } else {
        // A reply whose code cannot be read asks for neither a message nor a new login.
        CodeEncipherChoice(json::member(reply, "Code"), json::textValue(json::member(reply, "Message")));
    }
    endRefreshing();
    tableView_->reloadData();
}

void MyComViewController::requestFailed(platform::FormRequest& request)
{
    requests_.hideProgress();
    endRefreshing();
    if (!isCurrent(request))
        return;
    if (request.error().code != platform::RequestError::kUnableToBuild)
        MessageTool::showMessage("请求失败，请稍后再试!", true);
    if (page_ >= 2)
        --page_;
}

void MyComViewController::endRefreshing()
{
    header_->endRefreshing();
    footer_->endRefreshing();
}

int MyComViewController::numberOfRowsInSection(platform::TableView&, int) { return static_cast<int>(comments_.size()); }

std::shared_ptr<platform::TableViewCell> MyComViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                    const platform::IndexPath& indexPath)
{
    const auto& comment = *comments_.at(static_cast<std::size_t>(indexPath.row));
    auto cell = ComListCell::dequeue(tableView, myComTypeOf(comment) == 1 ? ComListCell::MyShopComment : ComListCell::MyComment);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    cell->showMyComment(comment, RQAppDelegate::getChooseColor());
    return cell;
}

double MyComViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(comments_.size()))
        return ComListCell::kMyRowHeight;
    return ComListCell::kMyRowHeight +
           ComListCell::heightForMessageString(comments_[static_cast<std::size_t>(indexPath.row)]->ComDetail);
}

void MyComViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(comments_.size()))
        return;
    open(*comments_[static_cast<std::size_t>(indexPath.row)]);
}

std::shared_ptr<NewsListVO> MyComViewController::articleOf(const ComListVO& comment)
{
    auto record = std::make_shared<NewsListVO>();
    record->newsID = comment.ComTypeIndex;
    record->newsTypeValue = comment.ComTypeValue;
    record->newsUrl = comment.ComUrl;
    record->newsTitle = comment.ComArticleTitle;
    if (ArticleReadLink::matches(comment.ComUrl) && ArticleReadLink::valueCount(comment.ComUrl) >= kMyComLinkValuesWithCounts) {
        auto linked = ArticleReadLink::read(comment.ComUrl);
        record->newsCommentCount = linked->newsCommentCount;
        record->newsZambiaCount = linked->newsZambiaCount;
    }
    return record;
}

void MyComViewController::open(const ComListVO& comment)
{
    if (comment.ComUrl.empty()) {
        auto alert = std::make_shared<platform::AlertView>("提示", "该评论对象已不存在!");
        alert->addButtonWithTitle("确定");
        alert->show();
        return;
    }
    std::shared_ptr<platform::ViewController> screen;
    switch (const int type = myComTypeOf(comment)) {
    case 1:
    case 2: {
        screen = ScreenFactory::make(type == 1 ? "DuzedudaZozaShopsDetailViewController"
                                               : "DuzedudaZozaGoodsDetailViewController");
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
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
