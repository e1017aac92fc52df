#include "user/MyRecordViewController.h"

#include "core/BarsInset.h"
#include "core/CoinOrderScreen.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ReplyCode.h"
#include "core/ScreenFactory.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "user/MyRecordBO.h"
#include "user/MyRecordCell.h"

namespace json = platform::json;

void MyRecordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    myRecordArray_.clear();
    setBackTitle("兑换记录", true);
    const platform::Size screen = platform::Device::screenSize();
    myRecordTableView_ = std::make_shared<platform::TableView>(platform::Rect{0, 0, screen.width, screen.height});
    myRecordTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    myRecordTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    myRecordTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    BarsInset::adjust(*myRecordTableView_);
    view()->addSubview(myRecordTableView_);
    pageIndex_ = 1;

    footer_ = platform::RefreshFooter::attach(*myRecordTableView_,
                                              platform::weakCall(this, &MyRecordViewController::footerRereshing));
    header_ = platform::RefreshHeader::attach(*myRecordTableView_,
                                              platform::weakCall(this, &MyRecordViewController::headerRereshing));
    header_->beginRefreshing();
}

void MyRecordViewController::headerRereshing()
{
    // The new first page supersedes whatever is still on its way.
    if (auto running = running_.lock())
        running->clearDelegatesAndCancel();
    ++generation_;
    pageIndex_ = 1;
    getMyRecordListRequest();
}

void MyRecordViewController::footerRereshing()
{
    // One page at a time, so the pages come in their order.
    if (auto running = running_.lock(); running && !running->isFinished() && !running->isCancelled()) {
        footer_->endRefreshing();
        return;
    }
    ++pageIndex_;
    getMyRecordListRequest();
}

void MyRecordViewController::getMyRecordListRequest()
{
    requests_.showProgress();
    const std::string url = platform::Settings::value("CmsApiBaseUrl") + "User/QueryMyIntegralOrders?Page=" +
                            std::to_string(pageIndex_) + "&PageSize=" + std::to_string(kPageSize) +
                            "&Token=" + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    request->userInfo = {{"page", pageIndex_}, {"generation", generation_}};
    request->onFinished = platform::weakCall(this, &MyRecordViewController::requestFinished);
    request->onFailed = platform::weakCall(this, &MyRecordViewController::requestFailed);
    requests_.add(request);
    running_ = request;
    request->startAsynchronous();
}

bool MyRecordViewController::isCurrent(const platform::FormRequest& request) const
{
    return json::intValue(json::member(request.userInfo, "generation")) == generation_;
}

void MyRecordViewController::requestFinished(platform::FormRequest& request)
{
    // A superseded page leaves the overlay to the request that replaced it.
    if (!isCurrent(request))
        return;
    requests_.hideProgress();
    const auto reply = json::parse(request.responseString()).value_or(nullptr);
    const auto code = ReplyCode::of(reply);
    if (code && *code == 0) {
        if (json::intValue(json::member(request.userInfo, "page")) == 1)
            myRecordArray_.clear();
        auto page = MyRecordBO::getMyRecordListData(json::member(json::member(reply, "Data"), "Data"));
        myRecordArray_.insert(myRecordArray_.end(), page.begin(), page.end());
    } else {
        // A reply whose code cannot be read asks for neither a message nor a new login.
        CodeEncipherChoice(json::member(reply, "Code"), json::textValue(json::member(reply, "Message")));
    }
    platform::MainQueue::postAfter(kShowDelay, platform::weakCall(this, &MyRecordViewController::showReply));
}

void MyRecordViewController::showReply()
{
    requests_.hideProgress();
    endRefreshing();
    myRecordTableView_->reloadData();
}

void MyRecordViewController::requestFailed(platform::FormRequest& request)
{
    if (!isCurrent(request))
        return;
    requests_.hideProgress();
    endRefreshing();
    if (pageIndex_ >= 2)
        --pageIndex_;
}

void MyRecordViewController::endRefreshing()
{
    header_->endRefreshing();
    footer_->endRefreshing();
}

int MyRecordViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(myRecordArray_.size());
}

std::shared_ptr<platform::TableViewCell> MyRecordViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                       const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<MyRecordCell>(tableView.dequeueReusableCell(MyRecordCell::kLayoutName));
    if (!cell)
        cell = MyRecordCell::loadFromLayout();
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(myRecordArray_.size()))
        return cell;
    const OrangeCoinStoreModel& record = *myRecordArray_[static_cast<std::size_t>(indexPath.row)];
    UIImageView_WebCache::setImageWithURL(cell->recordImgView, json::textValue(record.Image));
    cell->recordTitLab->setText(json::textValue(record.Title));
    cell->recordPreLab->setText(json::textValue(record.PresentPrice));
    return cell;
}

double MyRecordViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return MyRecordCell::kRowHeight;
}

void MyRecordViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(myRecordArray_.size()))
        return;
    // The coin order detail belongs to the exchange screens; until they are
    // there, a row opens nothing.
    constexpr const char* kDetail = "OrangeCoinOrdersDetailViewController";
    if (!ScreenFactory::isRegistered(kDetail))
        return;
    auto screen = ScreenFactory::make(kDetail);
    auto detail = std::dynamic_pointer_cast<CoinOrderScreen>(screen);
    if (!detail)
        return;
    detail->setOrderId(json::textValue(myRecordArray_[static_cast<std::size_t>(indexPath.row)]->OrderId));
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
