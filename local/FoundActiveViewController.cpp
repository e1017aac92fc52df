#include "local/FoundActiveViewController.h"

#include <algorithm>
#include <utility>

#include "core/BarsInset.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/ReplyCode.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "local/FoundActiveBO.h"
#include "local/FoundActiveCell.h"
#include "local/FoundActiveRoute.h"
#include "local/FoundVoteViewController.h"
#include "news/ColTubView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* kCityActivityCellIds[] = {"Cell", "CellNoVenue"};
// The indicators stay a moment after each answer.
constexpr double kCityActivityEndDelay = 1.0;

} // namespace

FoundActiveViewController::~FoundActiveViewController()
{
    // The list's overlay does not outlive it over the screen below.
    if (auto hud = weakProgressHUD.lock())
        hud->hide(false);
}

void FoundActiveViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("同城活动", true);
    activeTableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds());
    activeTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    activeTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    activeTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(activeTableView_);
    BarsInset::adjust(*activeTableView_);

    dicData = {{ContentRefDic::TypeValue, "12"}};
    colTubView = std::make_shared<ColTubView>();
    allPage = 1;
    foundActiveArray.clear();

    footer_ = platform::RefreshFooter::attach(*activeTableView_,
                                              platform::weakCall(this, &FoundActiveViewController::footerRereshing));
    header_ = platform::RefreshHeader::attach(*activeTableView_,
                                              platform::weakCall(this, &FoundActiveViewController::headerRereshing));
    header_->beginRefreshing();
}

void FoundActiveViewController::headerRereshing()
{
    pages_.restart();
    getFoundActiveRequest();
}

void FoundActiveViewController::footerRereshing()
{
    if (pages_.advance())
        getFoundActiveRequest();
}

void FoundActiveViewController::getFoundActiveRequest()
{
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    const std::string url = platform::Settings::value("VoteApiBaseUrl") + "api/CityActivity" +
                            "?NewsPaperGroupId=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
                            "&PageSize=" + std::to_string(kPageSize) + "&PageIndex=" + std::to_string(allPage);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    request->onFinished = platform::weakCall(this, &FoundActiveViewController::getFoundActiveRequestFinished);
    request->onFailed = platform::weakCall(this, &FoundActiveViewController::getFoundActiveRequestFailed);
    pages_.track(request);
    request->startAsynchronous();
}

void FoundActiveViewController::endRequest()
{
    if (auto hud = weakProgressHUD.lock())
        hud->hide(true);
    if (footer_)
        footer_->endRefreshing();
    if (header_)
        header_->endRefreshing();
}

void FoundActiveViewController::getFoundActiveRequestFinished(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!pages_.takeCurrent(request))
        return;
    const auto reply = platform::json::parse(request.responseString()).value_or(nullptr);
    if (ReplyCode::of(reply) == 0) {
        const bool firstPage = ListPages::isFirstPage(request);
        const bool pullUpWaited = firstPage && pages_.firstPageCame();
        if (firstPage)
            foundActiveArray.clear();
        auto page = FoundActiveBO::getFoundActiveListData(platform::json::member(reply, "Data"));
        foundActiveArray.insert(foundActiveArray.end(), page.begin(), page.end());
        activeTableView_->reloadData();
        if (pullUpWaited)
            footerRereshing();
    } else {
        // A refusal, or a reply that cannot be read, brings no page: the
        // rows stay and the next pull-up asks for the same page again.
        pages_.stepBack(request);
    }
    // The indicators end a moment later, unless another request has begun
    // meanwhile; the overlay goes even when the list has been closed by then.
    std::weak_ptr<FoundActiveViewController> weakSelf = sharedAs<FoundActiveViewController>();
    platform::MainQueue::postAfter(kCityActivityEndDelay, [weakSelf, answered = weakProgressHUD] {
        if (auto hud = answered.lock())
            hud->hide(true);
        auto self = weakSelf.lock();
        if (self && !self->pages_.running())
            self->endRequest();
    });
}

void FoundActiveViewController::getFoundActiveRequestFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!pages_.takeCurrent(request))
        return;
    pages_.stepBack(request);
    endRequest();
    MessageTool::showMessage(request.error().code == platform::RequestError::kUnableToBuild ? "系统错误"
                                                                                              : "操作失败,请稍后再试!",
                             true);
}

void FoundActiveViewController::ActiveThumbUpActions(const std::shared_ptr<FoundActiveVO>& activity)
{
    sendUserAction(activity, "Article/PostArticleZambia");
}

void FoundActiveViewController::ActiveCollectionActions(const std::shared_ptr<FoundActiveVO>& activity)
{
    sendUserAction(activity, "Article/PostCollection");
}

void FoundActiveViewController::sendUserAction(const std::shared_ptr<FoundActiveVO>& activity, const std::string& path)
{
    if (!activity)
        return;
    if (!CommonInstance::instance().isLogin) {
        if (auto stack = navigationController())
            stack->pushViewController(std::make_shared<LoginViewController>(), true);
        return;
    }
    dicData[ContentRefDic::TypeIndex] = activity->ActiveID;
    colTubView->userBehaviorActions(platform::Settings::value("CmsWebApiBaseUrl") + path, dicData);
}

int FoundActiveViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(foundActiveArray.size());
}

double FoundActiveViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return FoundActiveCell::kRowHeight;
}

std::shared_ptr<platform::TableViewCell> FoundActiveViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(foundActiveArray.size()))
        return std::make_shared<platform::TableViewCell>();
    const auto& activity = foundActiveArray[static_cast<std::size_t>(indexPath.row)];
    const int layout = activity->ActiveAdd.empty() ? FoundActiveCell::WithoutVenue : FoundActiveCell::WithVenue;
    auto cell = std::dynamic_pointer_cast<FoundActiveCell>(tableView.dequeueReusableCell(kCityActivityCellIds[layout]));
    if (!cell) {
        FoundActiveCell::registerLayout();
        auto objects = platform::LayoutBundle::load(FoundActiveCell::kLayoutName);
        if (objects.size() > static_cast<std::size_t>(layout))
            cell = std::dynamic_pointer_cast<FoundActiveCell>(objects[static_cast<std::size_t>(layout)]);
        if (!cell)
            return std::make_shared<platform::TableViewCell>();
        cell->actPerLab->setTextColor(RQAppDelegate::getChooseColor());
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    cell->delegate = sharedAs<FoundActiveDelegate>();
    cell->foundActiveVO = activity;
    UIImageView_WebCache::setImageWithURL(cell->actImgView, activity->ActiveImgUrl);
    cell->actTitleLab->setText(activity->ActiveTitle);
    if (cell->actAddLab)
        cell->actAddLab->setText(activity->ActiveAdd);
    cell->actPerLab->setText(activity->ActivePer);
    return cell;
}

void FoundActiveViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(foundActiveArray.size()))
        return;
    FoundActiveRoute::open(*this, foundActiveArray[static_cast<std::size_t>(indexPath.row)],
                           FoundVoteViewController::kFromCityList);
}
