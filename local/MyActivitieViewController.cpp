#include "local/MyActivitieViewController.h"

#include <algorithm>
#include <utility>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentTypeValue.h"
#include "core/MessageTool.h"
#include "core/MyActiveView.h"
#include "core/ReplyCode.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "core/UserActionReply.h"
#include "local/FoundActiveBO.h"
#include "local/FoundActiveRoute.h"
#include "local/FoundVoteViewController.h"
#include "local/MyActivitieCell.h"
#include "news/NavigationView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace json = platform::json;

namespace {

constexpr double kMyActivitieTabsTop = 64;
constexpr double kMyActivitieTabsHeight = 46;
// The joined tab shows its page a second after the reply.
constexpr double kMyActivitieJoinedDelay = 1.0;

} // namespace

void MyActivitieViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("我的活动", true);
    const platform::Size screen = platform::Device::screenSize();
    myActiveView_ = std::make_shared<MyActiveView>(platform::Rect{0, kMyActivitieTabsTop, screen.width, kMyActivitieTabsHeight},
                                                   std::vector<std::string>{"收藏活动", "参与活动"});
    myActiveView_->setDelegate(std::weak_ptr<MyActiveDelegate>(sharedAs<MyActiveDelegate>()));
    view()->addSubview(myActiveView_);

    activeTableView_ = std::make_shared<platform::TableView>(platform::Rect{
        0, kMyActivitieTabsTop + kMyActivitieTabsHeight, screen.width, screen.height - kMyActivitieTabsHeight - kMyActivitieTabsTop});
    activeTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    activeTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    activeTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(activeTableView_);
    TypeTag_ = kFavouritesTab;

    footer_ = platform::RefreshFooter::attach(*activeTableView_,
                                              platform::weakCall(this, &MyActivitieViewController::footerRereshing));
    myActiveArray_.clear();
    header_ = platform::RefreshHeader::attach(*activeTableView_,
                                              platform::weakCall(this, &MyActivitieViewController::headerRereshing));
    header_->beginRefreshing();
}

void MyActivitieViewController::headerRereshing()
{
    pageOf(TypeTag_) = 1;
    ++generation_;
    loadingFirstPage_ = true;
    pullUpWaiting_ = false;
    TypeTag_ == kFavouritesTab ? getMyColleActivityRequest() : getMyParActivityRequest();
}

void MyActivitieViewController::footerRereshing()
{
    if (loadingFirstPage_) {
        pullUpWaiting_ = true;
        return;
    }
    ++pageOf(TypeTag_);
    TypeTag_ == kFavouritesTab ? getMyColleActivityRequest() : getMyParActivityRequest();
}

void MyActivitieViewController::MyActiveViewdidSelect(int index)
{
    myActiveArray_.clear();
    activeTableView_->reloadData();
    // The other tab's rows start from the top, wherever this tab was read to.
    activeTableView_->setContentOffset({0, 0});
    CollePage_ = 1;
    ParPage_ = 1;
    TypeTag_ = index == kFavouritesTab ? kFavouritesTab : kJoinedTab;
    ++generation_;
    loadingFirstPage_ = true;
    pullUpWaiting_ = false;
    TypeTag_ == kFavouritesTab ? getMyColleActivityRequest() : getMyParActivityRequest();
}

void MyActivitieViewController::getMyColleActivityRequest() { requestTab(kFavouritesTab, "api/MyColleActivity"); }

void MyActivitieViewController::getMyParActivityRequest() { requestTab(kJoinedTab, "api/MyParActivity"); }

void MyActivitieViewController::requestTab(int tab, const char* path)
{
    requests_.showProgress();
    const int page = pageOf(tab);
    const std::string url = platform::Settings::value("VoteApiBaseUrl") + path +
                            "?NewsPaperGroupId=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
                            "&PageIndex=" + std::to_string(page) + "&PageSize=" + std::to_string(kPageSize) +
                            "&Token=" + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    if (!request) {
        requests_.hideProgress();
        stepBack(tab);
        if (page == 1)
            firstPageAnswered(false);
        endRefreshing();
        return;
    }
    request->setRequestMethod("GET");
    request->userInfo = {{"tab", tab}, {"page", page}, {"generation", generation_}};
    request->onFinished = platform::weakCall(this, &MyActivitieViewController::requestFinished);
    request->onFailed = platform::weakCall(this, &MyActivitieViewController::requestFailed);
    requests_.add(request);
    request->startAsynchronous();
}

bool MyActivitieViewController::isCurrent(const platform::FormRequest& request) const
{
    return json::intValue(json::member(request.userInfo, "tab")) == TypeTag_ &&
           json::intValue(json::member(request.userInfo, "generation")) == generation_;
}

void MyActivitieViewController::stepBack(int tab)
{
    if (pageOf(tab) >= 2)
        --pageOf(tab);
}

void MyActivitieViewController::requestFinished(platform::FormRequest& request)
{
    requests_.hideProgress();
    if (!isCurrent(request)) {
        endRefreshing();
        return;
    }
    const int tab = json::intValue(json::member(request.userInfo, "tab"));
    const int page = json::intValue(json::member(request.userInfo, "page"));
    const auto reply = json::parse(request.responseString()).value_or(nullptr);
    const auto code = ReplyCode::of(reply);
    if (!code || *code != 0) {
        // The rows stay; the page that was refused is asked for again next time.
        stepBack(tab);
        if (page == 1)
            firstPageAnswered(false);
        CodeEncipherChoice(json::member(reply, "Code"), json::textValue(json::member(reply, "Message")));
        endRefreshing();
        return;
    }
    nlohmann::json data = json::member(reply, "Data");
    if (tab == kFavouritesTab) {
        applyPage(page, data);
        return;
    }
    platform::MainQueue::postAfter(kMyActivitieJoinedDelay, platform::weakCall(this, &MyActivitieViewController::showJoinedPage,
                                                                               page, generation_, std::move(data)));
}

void MyActivitieViewController::showJoinedPage(int page, int generation, const nlohmann::json& data)
{
    requests_.hideProgress();
    if (TypeTag_ == kJoinedTab && generation_ == generation)
        applyPage(page, data);
    else
        endRefreshing();
}

void MyActivitieViewController::applyPage(int page, const nlohmann::json& data)
{
    if (page == 1)
        myActiveArray_.clear();
    auto records = FoundActiveBO::getFoundActiveListData(data);
    myActiveArray_.insert(myActiveArray_.end(), records.begin(), records.end());
    endRefreshing();
    activeTableView_->reloadData();
    if (page == 1)
        firstPageAnswered(true);
}

void MyActivitieViewController::firstPageAnswered(bool withRows)
{
    loadingFirstPage_ = false;
    // A pull-up that waited for a first page that did not come is dropped.
    if (std::exchange(pullUpWaiting_, false) && withRows)
        footerRereshing();
}

void MyActivitieViewController::requestFailed(platform::FormRequest& request)
{
    requests_.hideProgress();
    endRefreshing();
    if (!isCurrent(request))
        return;
    stepBack(json::intValue(json::member(request.userInfo, "tab")));
    if (json::intValue(json::member(request.userInfo, "page")) == 1)
        firstPageAnswered(false);
}

void MyActivitieViewController::endRefreshing()
{
    header_->endRefreshing();
    footer_->endRefreshing();
}

std::vector<std::shared_ptr<platform::Button>> MyActivitieViewController::rightButtons()
{
    auto remove = std::make_shared<platform::Button>();
    remove->setBackgroundColor(platform::Color::rgba(1.0, 0.231, 0.188, 1.0));
    remove->setTitle("取消收藏");
    remove->setTitleColor(platform::Color::white());
    return {remove};
}

void MyActivitieViewController::didTriggerRightUtilityButtonWithIndex(platform::SwipeableTableViewCell& cell, int index)
{
    if (index != 0 || TypeTag_ != kFavouritesTab)
        return;
    auto indexPath = activeTableView_->indexPathForCell(cell);
    if (!indexPath || indexPath->row < 0 || indexPath->row >= static_cast<int>(myActiveArray_.size()))
        return;
    const auto row = static_cast<std::size_t>(indexPath->row);
    auto record = myActiveArray_[row];
    DeleteCollectionRequest(record);
    myActiveArray_.erase(myActiveArray_.begin() + indexPath->row);
    activeTableView_->deleteRowsAtIndexPaths({*indexPath}, platform::TableViewRowAnimation::Fade);
}

void MyActivitieViewController::DeleteCollectionRequest(const std::shared_ptr<FoundActiveVO>& activity)
{
    requests_.showProgress();
    // Where the row was, so that a removal the server does not make can put it back.
    const auto row = static_cast<std::size_t>(std::find(myActiveArray_.begin(), myActiveArray_.end(), activity) -
                                              myActiveArray_.begin());
    auto request = ConnectionManager::getFormDataRequest(NavigationView::removeFavouriteUrl());
    if (!request) {
        requests_.hideProgress();
        restoreFavourite(activity, row, generation_);
        return;
    }
    const auto& user = CommonInstance::instance().userBean;
    request->setRequestMethod("POST");
    request->addPostValue("TypeIndex", activity->ActiveID);
    request->addPostValue("Token", user.loginToken);
    request->addPostValue("UserIdx", std::to_string(user.userId));
    request->addPostValue("TypeValue", std::to_string(ContentTypeValue::Activity));
    request->addPostValue("DeviceKey", platform::UserDefaults::standard().stringForKey("DeviceKey").value_or(""));
    request->onFinished =
        platform::weakCall(this, &MyActivitieViewController::removalAnswered, activity, row, generation_, false);
    request->onFailed =
        platform::weakCall(this, &MyActivitieViewController::removalAnswered, activity, row, generation_, true);
    requests_.add(request);
    request->startAsynchronous();
}

void MyActivitieViewController::removalAnswered(const std::shared_ptr<FoundActiveVO>& activity, std::size_t row,
                                                int generation, bool failed, platform::FormRequest& request)
{
    requests_.hideProgress();
    auto reply = failed ? std::nullopt : UserActionReply::read(request.responseString());
    if (!reply) {
        MessageTool::showMessage("操作失败", true);
        restoreFavourite(activity, row, generation);
        return;
    }
    MessageTool::showMessage(reply->message, true);
    if (!reply->hasResult || reply->result == 0)
        restoreFavourite(activity, row, generation);
}

void MyActivitieViewController::restoreFavourite(const std::shared_ptr<FoundActiveVO>& activity, std::size_t row,
                                                 int generation)
{
    // Only into the list it left: not after a tab change or a refresh, and never twice.
    if (TypeTag_ != kFavouritesTab || generation_ != generation ||
        std::find(myActiveArray_.begin(), myActiveArray_.end(), activity) != myActiveArray_.end())
        return;
    myActiveArray_.insert(myActiveArray_.begin() + static_cast<std::ptrdiff_t>(std::min(row, myActiveArray_.size())),
                          activity);
    activeTableView_->reloadData();
}

bool MyActivitieViewController::shouldHideUtilityButtonsOnSwipe(platform::SwipeableTableViewCell&) { return true; }

int MyActivitieViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(myActiveArray_.size());
}

std::shared_ptr<platform::TableViewCell> MyActivitieViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                          const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<MyActivitieCell>(tableView.dequeueReusableCell(MyActivitieCell::kLayoutName));
    if (!cell) {
        MyActivitieCell::registerLayout();
        auto objects = platform::LayoutBundle::load(MyActivitieCell::kLayoutName);
        cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<MyActivitieCell>(objects.front());
        if (!cell)
            return std::make_shared<platform::TableViewCell>();
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // A reused cell of the other tab gets the buttons of this one: none on the joined tab.
    if (TypeTag_ == kFavouritesTab) {
        cell->setRightUtilityButtons(rightButtons());
        cell->setDelegate(std::weak_ptr<platform::SwipeableTableViewCellDelegate>(
            sharedAs<platform::SwipeableTableViewCellDelegate>()));
    } else {
        cell->setRightUtilityButtons({});
    }
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(myActiveArray_.size()))
        return cell;
    const FoundActiveVO& activity = *myActiveArray_[static_cast<std::size_t>(indexPath.row)];
    UIImageView_WebCache::setImageWithURL(cell->myActiveImgView, activity.ActiveImgUrl);
    cell->myActivTitLab->setText(activity.ActiveTitle);
    cell->myActivDesLab->setText(activity.ActiveDes);
    cell->myActivAddLab->setText(activity.ActiveAdd);
    return cell;
}

double MyActivitieViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return MyActivitieCell::kRowHeight;
}

void MyActivitieViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(myActiveArray_.size()))
        return;
    FoundActiveRoute::open(*this, myActiveArray_[static_cast<std::size_t>(indexPath.row)],
                           FoundVoteViewController::kFromMyActivities);
}
