#include "local/FoundClassifyViewController.h"

#include <algorithm>
#include <utility>

#include "core/BarsInset.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/ReplyCode.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "local/FoundClassifyCell.h"
#include "local/FoundDetaViewController.h"
#include "local/FoundListBO.h"
#include "platform/foundation/Json.h"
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

void FoundClassifyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle(foundClassifyVO ? foundClassifyVO->ClassifyName : "", true);
    allPage = 1;
    foundListArray.clear();
    foundListTableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds());
    foundListTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    foundListTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    foundListTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(foundListTableView_);
    BarsInset::adjust(*foundListTableView_);
    pullUpLoadMore();
    pullDownRefresh();
}

void FoundClassifyViewController::pullDownRefresh()
{
    header_ = platform::RefreshHeader::attach(*foundListTableView_,
                                              platform::weakCall(this, &FoundClassifyViewController::headerRereshing));
    header_->beginRefreshing();
}

void FoundClassifyViewController::pullUpLoadMore()
{
    footer_ = platform::RefreshFooter::attach(*foundListTableView_,
                                              platform::weakCall(this, &FoundClassifyViewController::footerRereshing));
}

void FoundClassifyViewController::headerRereshing()
{
    pages_.restart();
    getFoundListRequest();
}

void FoundClassifyViewController::footerRereshing()
{
    if (pages_.advance())
        getFoundListRequest();
}

void FoundClassifyViewController::getFoundListRequest()
{
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    const std::string url = platform::Settings::value("CmsApiBaseUrl") + "ClassifiedAds/QueryPage" +
                            "/?NewspaperCodeIdx=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
                            "&CityID=" + UrlValue::inQuery(CommonInstance::instance().regionID) +
                            "&ClassifyId=" + UrlValue::inQuery(foundClassifyVO ? foundClassifyVO->ClassifyIdx : "") +
                            "&PageSize=" + std::to_string(kPageSize) + "&Page=" + std::to_string(allPage);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    request->onFinished = platform::weakCall(this, &FoundClassifyViewController::getFoundListRequestFinished);
    request->onFailed = platform::weakCall(this, &FoundClassifyViewController::getFoundListRequestFailed);
    pages_.track(request);
    request->startAsynchronous();
}

void FoundClassifyViewController::endRequest()
{
    if (auto hud = weakProgressHUD.lock())
        hud->hide(true);
    if (footer_)
        footer_->endRefreshing();
    if (header_)
        header_->endRefreshing();
}

void FoundClassifyViewController::getFoundListRequestFinished(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!pages_.takeCurrent(request))
        return;
    const auto reply = platform::json::parse(request.responseString()).value_or(nullptr);
    // Only a reply whose code reads 0 holds a page; any other (a refusal, or a
    // reply that cannot be read) changes nothing and the page is asked for again.
    if (ReplyCode::of(reply) != 0) {
        pages_.stepBack(request);
        endRequest();
        return;
    }
    const bool firstPage = ListPages::isFirstPage(request);
    const bool pullUpWaited = firstPage && pages_.firstPageCame();
    if (firstPage)
        foundListArray.clear();
    auto entries = FoundListBO::getFoundListData(platform::json::member(reply, "Data"));
    foundListArray.insert(foundListArray.end(), entries.begin(), entries.end());
    foundListTableView_->reloadData();
    endRequest();
    if (pullUpWaited)
        footerRereshing();
}

void FoundClassifyViewController::getFoundListRequestFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (!pages_.takeCurrent(request))
        return;
    pages_.stepBack(request);
    endRequest();
    MessageTool::showMessage(request.error().code == platform::RequestError::kUnableToBuild ? "系统错误" : "操作失败",
                             true);
}

int FoundClassifyViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(foundListArray.size());
}

double FoundClassifyViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return kRowHeight;
}

std::shared_ptr<platform::TableViewCell> FoundClassifyViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<FoundClassifyCell>(tableView.dequeueReusableCell("Cell"));
    if (!cell) {
        FoundClassifyCell::registerLayout();
        auto objects = platform::LayoutBundle::load(FoundClassifyCell::kLayoutName);
        cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<FoundClassifyCell>(objects.front());
    }
    if (!cell)
        return std::make_shared<platform::TableViewCell>();
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    const auto& entry = *foundListArray.at(static_cast<std::size_t>(indexPath.row));
    UIImageView_WebCache::setImageWithURL(cell->foundCImgView, entry.ListCImage);
    cell->foundCTitLab->setText(entry.ListCTitle);
    cell->foundCPhoneLab->setText(entry.ListCphone);
    cell->foundCAddLab->setText(entry.ListCAddress);
    return cell;
}

void FoundClassifyViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(foundListArray.size()))
        return;
    auto page = std::make_shared<FoundDetaViewController>();
    page->setFoundListVO(foundListArray[static_cast<std::size_t>(indexPath.row)]);
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}
