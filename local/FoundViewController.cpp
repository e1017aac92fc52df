/*
 * Runs the discover tab: a table of block rows under a carousel header that appears once slides
 * arrive. Each refresh cancels the previous requests and starts four GETs, for slides, news,
 * categories and hot activities; an answer still held in requests_ goes to its reply handler and
 * is then counted through a notification the screen posts to itself, and the fourth count ends the
 * refresh header. Handlers store their lists and reload the table, whose cells rebuild a tagged
 * block view from those lists on every call. Taps in the blocks come back through the delegate
 * methods and push the matching screen.
 */
#include "local/FoundViewController.h"

#include <algorithm>
#include <cmath>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/NewsListBO.h"
#include "core/RQAppDelegate.h"
#include "core/ReplyCode.h"
#include "core/ScreenFactory.h"
#include "core/TabRootBar.h"
#include "core/UrlValue.h"
#include "local/FoundActiveBO.h"
#include "local/FoundActiveRoute.h"
#include "local/FoundActiveViewController.h"
#include "local/FoundBtnView.h"
#include "local/FoundClassifyBO.h"
#include "local/FoundClassifyView.h"
#include "local/FoundClassifyViewController.h"
#include "local/FoundPopActiveView.h"
#include "local/FoundViewCell.h"
#include "local/FoundVoteViewController.h"
#include "local/NewsView.h"
#include "news/NewsDefaultViewController.h"
#include "news/NewsDetaViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace {

// Both countAnswer, which posts, and pullDownUpdataRequest, which observes, use this name.
constexpr const char* kFoundRefreshNotification = "pullDownUpdataRequest";
// The tab bar below the table.
constexpr double kFoundTabBarHeight = 50;
// Marks the block a cell carries, so a reused cell drops it.
constexpr int kFoundBlockTag = 7300;
constexpr int kFoundSliderCount = 5;
constexpr int kFoundNewsCount = 3;
constexpr int kFoundNewsClassifyType = 12;
constexpr int kFoundMoreNewsPageSize = 15;
constexpr int kFoundMoreNewsClassifyType = 4;
// Three hot activities are asked for; popActiveRowHeight gives its tallest height from three on.
constexpr int kFoundHotCount = 3;
constexpr double kFoundNewsHeight = 150;
constexpr double kFoundButtonsHeight = 45;
// The hot-activity block is built this tall whatever its count; its row is shorter for fewer
// activities and clips it.
constexpr double kFoundPopActiveHeight = 280;

std::string foundTenant()
{
    // The tenant id, escaped once here, goes into every request of this tab.
    return UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx"));
}

} // namespace

FoundViewController::~FoundViewController()
{
    // A pending request means a progress message may still be up.
    if (!requests_.empty())
        hideProgress();
    // Each pending request has its delegates cleared and is cancelled, so its answer is not handed
    // to this screen afterwards.
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
}

void FoundViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Only this screen's own requests count towards the end of its refresh.
    refreshObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        kFoundRefreshNotification, platform::weakCall(this, &FoundViewController::pullDownUpdataRequest));
    setHidesBottomBarWhenPushed(true);
    // A height of 0 hides the category row until classifyReply sets it; isClick true makes the
    // first "more" tap expand the grid.
    fountHight = 0;
    isClick = true;
    foundSlideArray.clear();
    recNewsArray.clear();
    foundClassifyArray.clear();
    popActiveArray.clear();

    const platform::Size screen = platform::Device::screenSize();
    // The table stops above the 50-point tab bar.
    foundTableView_ = std::make_shared<platform::TableView>(
        platform::Rect{0, 0, screen.width, screen.height - kFoundTabBarHeight});
    foundTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    foundTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    foundTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(foundTableView_);

    // The header view is built now but set on the table only once slides arrive in sliderReply.
    headerView_ = std::make_shared<platform::View>(platform::Rect{0, 0, screen.width, kHeaderHeight});
    cycleScrollView_ = std::make_shared<platform::Carousel>(
        platform::Rect{0, 0, foundTableView_->frame().width, kHeaderHeight});
    cycleScrollView_->setDotColor(RQAppDelegate::getChooseColor());
    cycleScrollView_->setDelegate(sharedAs<platform::CarouselDelegate>());
    headerView_->addSubview(cycleScrollView_);

    // The first load goes through the refresh header, so it starts with the same cancelling and
    // counting as a pull-down.
    pullDownRefresh();
}

void FoundViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    TabRootBar::willAppear(*this);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false);
}

void FoundViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    TabRootBar::didAppear(*this);
}

void FoundViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    TabRootBar::willDisappear(*this);
}

void FoundViewController::pullDownRefresh()
{
    // headerRereshing is the header's action; beginRefreshing then starts the first refresh.
    header_ = platform::RefreshHeader::attach(*foundTableView_,
                                              platform::weakCall(this, &FoundViewController::headerRereshing));
    header_->beginRefreshing();
}

void FoundViewController::headerRereshing()
{
    // The requests of an earlier pull-down would only bring older lists, and
    // their answers would end this refresh before its own had come.
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
    requests_.clear();
    // The answer count restarts for the new set of requests.
    pullDownNum = 0;
    UpdataRequest();
}

void FoundViewController::UpdataRequest()
{
    // Four requests start here and pullDownUpdataRequest ends the refresh on the fourth counted
    // answer, so a request added or removed here changes that count too.
    getFoundSliderRequest();
    getFoundNewsDataRequest();
    getFoundClassifiedAdsRequest();
    getFoundHotActivityRequest();
}

void FoundViewController::getFoundSliderRequest()
{
    startRequest(platform::Settings::value("VoteApiBaseUrl") + "api/SilderActivity" +
                     "?NewsPaperGroupId=" + foundTenant() + "&SliderCount=" + std::to_string(kFoundSliderCount),
                 &FoundViewController::sliderReply);
}

void FoundViewController::getFoundNewsDataRequest()
{
    // Asks for the first page of kFoundNewsCount articles of classify type 12 for the tenant.
    startRequest(platform::Settings::value("CmsWebApiBaseUrl") + "Article/List" + "?NewspaperIdx=" + foundTenant() +
                     "&ClassifyIdx=0&PageSize=" + std::to_string(kFoundNewsCount) +
                     "&ClassifyType=" + std::to_string(kFoundNewsClassifyType) + "&PageIndex=1&IsFound=1",
                 &FoundViewController::newsReply);
}

void FoundViewController::getFoundClassifiedAdsRequest()
{
    // Categories are asked for the reader's region as well as the tenant.
    startRequest(platform::Settings::value("CmsApiBaseUrl") + "Classify/QueryClassify" +
                     "?MenuTypeInClassify=3&NewsPaperCodeIdx=" + foundTenant() +
                     "&cityID=" + UrlValue::inQuery(CommonInstance::instance().regionID),
                 &FoundViewController::classifyReply);
}

void FoundViewController::getFoundHotActivityRequest()
{
    startRequest(platform::Settings::value("VoteApiBaseUrl") + "api/HotActivity" +
                     "?NewsPaperGroupId=" + foundTenant() + "&HotCount=" + std::to_string(kFoundHotCount),
                 &FoundViewController::hotActivityReply);
}

void FoundViewController::startRequest(const std::string& url, ReplyHandler handler)
{
    // Every request shows a new progress message; only the latest is held, weakly, replacing the
    // reference to any earlier one.
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    // The handler is bound into the finished callback, so one requestFinished serves all four
    // kinds of answer.
    request->onFinished = platform::weakCall(this, &FoundViewController::requestFinished, handler);
    request->onFailed = platform::weakCall(this, &FoundViewController::requestFailed);
    // The request stays in requests_ until its answer is taken or the next refresh cancels it.
    requests_.push_back(request);
    request->startAsynchronous();
}

bool FoundViewController::takeCurrent(platform::FormRequest& request)
{
    const auto before = requests_.size();
    // Requests are matched by address, so a request cleared by headerRereshing is no longer found
    // and its late answer is dropped by the caller.
    std::erase_if(requests_, [&request](const auto& held) { return held.get() == &request; });
    return requests_.size() != before;
}

void FoundViewController::hideProgress()
{
    if (auto hud = weakProgressHUD.lock())
        hud->hide(true);
}

void FoundViewController::countAnswer()
{
    platform::NotificationCenter::defaultCenter().post(kFoundRefreshNotification,
                                                       std::any(static_cast<const FoundViewController*>(this)));
}

void FoundViewController::requestFinished(ReplyHandler handler, platform::FormRequest& request)
{
    // keep holds the request alive while takeCurrent erases what may be its last owner from
    // requests_, inside the request's own callback.
    auto keep = request.shared_from_this();
    if (!takeCurrent(request))
        return;
    hideProgress();
    (this->*handler)(platform::json::parse(request.responseString()).value_or(nullptr));
    countAnswer();
}

void FoundViewController::requestFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!takeCurrent(request))
        return;
    // A failed answer counts too, so one failure does not leave the refresh header spinning.
    countAnswer();
    hideProgress();
}

void FoundViewController::pullDownUpdataRequest(const platform::Notification& notification)
{
    const auto* sender = std::any_cast<const FoundViewController*>(&notification.object);
    // Posts from another instance of this screen carry a different pointer, and posts without that
    // object fail the cast; both are ignored.
    if (!sender || *sender != this)
        return;
    ++pullDownNum;
    // 4 is the number of requests UpdataRequest starts; the header ends on exactly the fourth
    // answer of the current refresh.
    if (pullDownNum == 4 && header_)
        header_->endRefreshing();
}

bool FoundViewController::isAccepted(const nlohmann::json& reply, RefusalShown shown)
{
    // A reply without a readable code says nothing: the block keeps what it shows.
    const auto code = ReplyCode::of(reply);
    if (!code)
        return false;
    // Code 0 is the only success; any other readable code is a refusal, reported the way the
    // caller chose.
    if (*code == 0)
        return true;
    const std::string message = platform::json::textValue(platform::json::member(reply, "Message"));
    if (shown == RefusalShown::AsToast)
        MessageTool::showMessage(message, true);
    else
        CodeEncipherChoice(platform::json::member(reply, "Code"), message);
    return false;
}

void FoundViewController::sliderReply(const nlohmann::json& reply)
{
    if (!isAccepted(reply, RefusalShown::BySessionRules))
        return;
    foundSlideArray = FoundActiveBO::getFoundSilderListData(platform::json::member(reply, "Data"));
    // With no slides the carousel is not updated and the header is not set on the table.
    if (foundSlideArray.empty())
        return;
    std::vector<std::string> pictures;
    for (const auto& activity : foundSlideArray)
        pictures.push_back(activity->ActiveImgUrl);
    cycleScrollView_->setAutoScrollInterval(3.0);
    cycleScrollView_->setTitles({});
    cycleScrollView_->setImageURLs(std::move(pictures));
    // The header view goes onto the table only once there are slides to show.
    foundTableView_->setTableHeaderView(headerView_);
    foundTableView_->reloadData();
}

void FoundViewController::newsReply(const nlohmann::json& reply)
{
    // News answers carry no reply code: any JSON object is taken and its "ArticleList" read.
    if (!reply.is_object())
        return;
    recNewsArray = NewsListBO().getNewsDetailsData(platform::json::member(reply, "ArticleList"));
    foundTableView_->reloadData();
}

void FoundViewController::classifyReply(const nlohmann::json& reply)
{
    if (!isAccepted(reply, RefusalShown::BySessionRules))
        return;
    foundClassifyArray = FoundClassifyBO::getFoundClassifyData(platform::json::member(reply, "Data"));
    if (!foundClassifyArray.empty()) {
        // The new grid shows collapsed, so the next "更多分类" must expand it.
        fountHight = kCollapsedClassifyHeight;
        isClick = true;
    }
    foundTableView_->reloadData();
}

void FoundViewController::hotActivityReply(const nlohmann::json& reply)
{
    // A refusal of the hot-activity list shows as a toast, unlike the slider and category
    // refusals.
    if (!isAccepted(reply, RefusalShown::AsToast))
        return;
    popActiveArray = FoundActiveBO::getFoundActiveListData(platform::json::member(reply, "Data"));
    foundTableView_->reloadData();
}

void FoundViewController::carouselDidSelectItemAtIndex(platform::Carousel&, int index)
{
    // The carousel's index is checked against the slide list, which a later answer may have
    // changed.
    if (index < 0 || index >= static_cast<int>(foundSlideArray.size()))
        return;
    fountActiveActions(foundSlideArray[static_cast<std::size_t>(index)]);
}

void FoundViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

void FoundViewController::fountActiveActions(const std::shared_ptr<FoundActiveVO>& activity)
{
    // A null activity opens nothing; others go through FoundActiveRoute marked as opened from the
    // discover tab.
    if (activity)
        FoundActiveRoute::open(*this, activity, FoundVoteViewController::kFromDiscover);
}

void FoundViewController::foundNewsDetailActions(const std::shared_ptr<NewsListVO>& record)
{
    if (!record)
        return;
    // A special topic opens as the list of its articles.
    if (platform::json::intValue(nlohmann::json(record->newsType)) == 7) {
        push(NewsDefaultViewController::topicList(*record));
        return;
    }
    auto article = std::make_shared<NewsDetaViewController>();
    article->setNewsListVO(record);
    push(article);
}

void FoundViewController::foundNewsMoreDataActions()
{
    auto list = std::make_shared<NewsDefaultViewController>();
    // The full list asks for pages of 15 articles of classify type 4, not the tab's 3 of type 12,
    // and its address ends with an empty PageIndex value.
    list->setStrUrl(platform::Settings::value("CmsWebApiBaseUrl") + "Article/List" + "?NewspaperIdx=" + foundTenant() +
                    "&ClassifyIdx=0&PageSize=" + std::to_string(kFoundMoreNewsPageSize) +
                    "&ClassifyType=" + std::to_string(kFoundMoreNewsClassifyType) + "&IsFound=1&PageIndex=");
    list->setPushTag("FoundView");
    push(list);
}

void FoundViewController::foundShopDetailActions()
{
    orangeCoinStore();
}

void FoundViewController::orangeCoinStore()
{
    push(ScreenFactory::make("OrangeCoinStoreViewController"));
}

void FoundViewController::foundSameActivityActions()
{
    push(std::make_shared<FoundActiveViewController>());
}

float FoundViewController::expandedClassifyHeight() const
{
    // The count is raised by one before splitting into lines of four: 6 categories take ceil(7 /
    // 4) = 2 lines of 75 points plus 40, so 190.
    const double lines = std::ceil(static_cast<double>(foundClassifyArray.size() + 1) / 4.0);
    return static_cast<float>(lines * 75 + 40);
}

void FoundViewController::foundClassifyActions(const std::shared_ptr<FoundClassifyVO>& category)
{
    if (!category)
        return;
    if (category->ClassifyName == FoundClassifyView::kMoreName) {
        // isClick true means the grid is collapsed now: the tap expands it, and the flip below
        // makes the next tap collapse it to kCollapsedClassifyHeight.
        fountHight = isClick ? expandedClassifyHeight() : kCollapsedClassifyHeight;
        // The reload applies the new height through heightForRowAtIndexPath.
        foundTableView_->reloadData();
        isClick = !isClick;
        return;
    }
    auto list = std::make_shared<FoundClassifyViewController>();
    list->foundClassifyVO = category;
    push(list);
}

double FoundViewController::popActiveRowHeight(std::size_t count)
{
    // The block's rows start 30 points down and are 85 tall, so one row ends at 115 and two at
    // 200; three or more take 290 while the block itself is 280 tall.
    switch (count) {
    case 0:
        return 0;
    case 1:
        return 115;
    case 2:
        return 200;
    default:
        return 290;
    }
}

int FoundViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return kRowCount;
}

double FoundViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    switch (indexPath.row) {
    case NewsRow:
        // No news gives the row zero height, and its cell then carries no block.
        return recNewsArray.empty() ? 0 : kFoundNewsHeight;
    case ButtonsRow:
        return kFoundButtonsHeight;
    case ClassifyRow:
        // fountHight is 0 until categories arrive, then switches between collapsed and expanded.
        return fountHight;
    case PopActiveRow:
        return popActiveRowHeight(popActiveArray.size());
    default:
        return 0;
    }
}

std::shared_ptr<platform::TableViewCell> FoundViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                   const platform::IndexPath& indexPath)
{
    // Every row shares the identifier "Cell", so a row may get a cell last used by another row.
    auto cell = tableView.dequeueReusableCell("Cell");
    if (!cell) {
        FoundViewCell::registerLayout();
        // The layout is registered on first need and loaded; its third object is used only if it
        // is a FoundViewCell, else a plain cell is made.
        auto objects = platform::LayoutBundle::load(FoundViewCell::kLayoutName);
        if (objects.size() > FoundViewCell::kLayoutIndex)
            cell = std::dynamic_pointer_cast<FoundViewCell>(objects[FoundViewCell::kLayoutIndex]);
        if (!cell)
            cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, "Cell");
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // A block taller than its row (a collapsed grid, a short list of hot
    // activities) shows and takes taps only within the row.
    cell->setClipsToBounds(true);
    auto& content = *cell->contentView();
    // The loop removes every block left by an earlier use of the cell, so a reused cell never
    // shows two blocks.
    while (auto old = content.viewWithTag(kFoundBlockTag))
        old->removeFromSuperview();

    const double width = tableView.frame().width;
    std::shared_ptr<platform::View> block;
    switch (indexPath.row) {
    case NewsRow:
        if (!recNewsArray.empty()) {
            // Each call builds a fresh block and keeps the newest in its member, replacing the one
            // built for an earlier call.
            newsView_ = NewsView::initWithFrame({0, 0, width, kFoundNewsHeight}, recNewsArray);
            newsView_->setBackgroundColor(platform::Color::white());
            newsView_->setDelegate(sharedAs<foundNewsDelegate>());
            block = newsView_;
        }
        break;
    case ButtonsRow:
        foundBtnView_ = FoundBtnView::initWithFrame({0, 0, width, kFoundButtonsHeight});
        foundBtnView_->setDelegate(sharedAs<foundBtnDelegate>());
        block = foundBtnView_;
        break;
    case ClassifyRow:
        if (!foundClassifyArray.empty()) {
            foundClassifyView_ = FoundClassifyView::initWithFrame(
                {0, 0, width, FoundClassifyView::heightForCategories(foundClassifyArray.size())}, foundClassifyArray);
            foundClassifyView_->setDelegate(sharedAs<foundClassifyDelegate>());
            block = foundClassifyView_;
        }
        break;
    case PopActiveRow:
        if (!popActiveArray.empty()) {
            foundPopActiveView_ = FoundPopActiveView::initWithFrame({0, 0, width, kFoundPopActiveHeight}, popActiveArray);
            foundPopActiveView_->setDelegate(sharedAs<foundActiveDelegate>());
            block = foundPopActiveView_;
        }
        break;
    default:
        break;
    }
    if (block) {
        // The tag is what lets the removal loop above find this block when the cell is reused.
        block->setTag(kFoundBlockTag);
        content.addSubview(block);
    }
    return cell;
}
