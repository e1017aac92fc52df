/*
 * Builds one service screen from its tabs. viewDidLoad picks the content type from the opener's
 * tag and asks for the tabs. The reply fills three parallel arrays: ids, titles and addresses.
 * creatScrollView must run before any page is added, because addPage sizes pages from the pager's
 * frame. Page 0 then comes from addDefaultViewController, the other pages from
 * addSubViewController, and last makeContent adds the channel bar and the hidden pager. The bar's
 * taps move both pagers, and a pager coming to rest selects the bar's title again.
 */
#include "local/ServiceListViewController.h"

#include <any>
#include <cmath>

#include "core/ClassifiyBean.h"
#include "core/ConnectionManager.h"
#include "core/UrlValue.h"
#include "news/ListBar.h"
#include "news/NewsClassWebViewController.h"
#include "news/NewsClassesViewController.h"
#include "news/NewsDefaultViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr double kBarTop = 64;
constexpr double kBarHeight = 35;
// The pager starts under the bar and ends at the bottom of the screen.
constexpr double kPagerTop = kBarTop + kBarHeight;
// Page size of every native list address built by listUrl.
constexpr int kPageSize = 15;
constexpr int kFirstPageTag = 100;
constexpr int kPagerTag = 200;
// The hidden pager's content is five pages wide, whatever the number of tabs.
constexpr double kHiddenPages = 5;

platform::Size screen()
{
    return platform::Device::screenSize();
}

} // namespace

void ServiceListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle(foundClassifyVO ? foundClassifyVO->ClassifyName : "", true);
    // Both the tab request and every list address carry this type id, so it must be set before the
    // request.
    TypeIdStr = pushTag == kGovWindowTag ? "10" : "7";
    // Clearing the ids first keeps their positions aligned with the titles and addresses filled
    // from the reply.
    classifiyArr.clear();
    getServiceClassifyListRequest();
}

void ServiceListViewController::getServiceClassifyListRequest()
{
    const std::string url = platform::Settings::value("CmsWebApiBaseUrl") + "Article/Classify" +
                            "?Nid=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
                            "&TypeId=" + TypeIdStr +
                            "&Pidx=" + UrlValue::inQuery(foundClassifyVO ? foundClassifyVO->ClassifyIdx : "");
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    request->onFinished = platform::weakCall(this, &ServiceListViewController::requestServiceClassifyFinished);
    request->onFailed = platform::weakCall(this, &ServiceListViewController::requestServiceClassifyFailed);
    // Blocks until the reply's callback has run, so the tabs, when there are any, exist before
    // viewDidLoad returns.
    request->startSynchronous();
}

void ServiceListViewController::requestServiceClassifyFinished(platform::FormRequest& request)
{
    using Tabs = std::vector<std::shared_ptr<ClassifiyBean>>;
    const ParseResultBean result = ConnectionManager::parseClassifiyArr(request.responseString());
    const auto* tabs = std::any_cast<Tabs>(&result.resultData);
    // Nothing is built without tabs. Once the pager exists, a later reply is ignored, so the
    // screen is built only once.
    if (!tabs || tabs->empty() || scrollView)
        return;
    listTop = std::make_shared<std::vector<std::string>>();
    listUrlArr.clear();
    // The three arrays grow together, so position i in each describes tab i.
    for (const auto& tab : *tabs) {
        listTop->push_back(tab->classifyName);
        listUrlArr.push_back(tab->classifyUrl);
        classifiyArr.push_back(std::to_string(tab->classifyID));
    }
    // The pager must exist before pages are added, and listTop before the bar is made.
    creatScrollView();
    addDefaultViewController(classifiyArr.front());
    addSubViewController(classifiyArr);
    makeContent();
}

void ServiceListViewController::requestServiceClassifyFailed(platform::FormRequest&) {}

void ServiceListViewController::creatScrollView()
{
    const double w = screen().width;
    const double h = screen().height;
    scrollView = std::make_shared<platform::ScrollView>(platform::Rect{0, kPagerTop, w, h - kPagerTop});
    scrollView->setPagingEnabled(true);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setTag(kPagerTag);
    // One screen width per tab; for example, 3 tabs on a 375-point screen give 1125 points of
    // content.
    scrollView->setContentSize({static_cast<double>(listTop->size()) * w, h - h * 104 / 667});
    scrollView->setDelegate(sharedAs<platform::ScrollViewDelegate>());
    view()->addSubview(scrollView);
}

std::string ServiceListViewController::listUrl(const std::string& tabId) const
{
    // The address ends with "PageIndex=" so the list can append each page number it loads.
    return platform::Settings::value("CmsWebApiBaseUrl") + "Article/List" +
           "?NewspaperIdx=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
           "&ClassifyIdx=" + tabId + "&PageSize=" + std::to_string(kPageSize) + "&ClassifyType=" + TypeIdStr +
           "&PageIndex=";
}

std::shared_ptr<platform::ViewController> ServiceListViewController::webPage(const std::string& url) const
{
    auto page = std::make_shared<NewsClassWebViewController>();
    page->classloadRequestWithUrl(url, NewsClassWebViewController::kServiceTag);
    return page;
}

void ServiceListViewController::addPage(const std::shared_ptr<platform::ViewController>& page, std::size_t index)
{
    const double w = screen().width;
    addChildViewController(page);
    // Page i sits i screen widths in; for example, page 2 on a 375-point screen starts at x = 750
    // and fills the pager's height.
    page->view()->setFrame({static_cast<double>(index) * w, 0, w, scrollView->frame().height});
    page->view()->setTag(kFirstPageTag + static_cast<int>(index));
    scrollView->addSubview(page->view());
    // Called last, after the view is in the pager, to finish the child containment begun by
    // addChildViewController.
    page->didMoveToParentViewController(shared_from_this());
}

void ServiceListViewController::addDefaultViewController(const std::string& firstId)
{
    // An empty address means a native article list fed by listUrl; any other address is shown as a
    // web page.
    if (listUrlArr.front().empty()) {
        auto list = std::make_shared<NewsDefaultViewController>();
        list->setStrUrl(listUrl(firstId));
        list->setPushTag("Default");
        addPage(list, 0);
    } else {
        addPage(webPage(listUrlArr.front()), 0);
    }
}

void ServiceListViewController::addSubViewController(const std::vector<std::string>& ids)
{
    // Starts at 1 because addDefaultViewController has already placed page 0. Stops at the shorter
    // array, so an id without an address adds no page.
    for (std::size_t i = 1; i < ids.size() && i < listUrlArr.size(); ++i) {
        if (listUrlArr[i].empty()) {
            classesVC = std::make_shared<NewsClassesViewController>();
            addPage(classesVC, i);
            classesVC->classTableViewRequestWithUrl(listUrl(ids[i]));
        } else {
            addPage(webPage(listUrlArr[i]), i);
        }
    }
}

void ServiceListViewController::makeContent()
{
    const double w = screen().width;
    const double h = screen().height;
    if (!listBar) {
        listBar = std::make_shared<ListBar>(platform::Rect{0, kBarTop, w, kBarHeight});
        listBar->setVisibleItemList(listTop);
        std::weak_ptr<platform::ViewController> weak = weak_from_this();
        // The block holds the controller weakly, so the bar does not keep it alive, and a tap
        // after it is gone does nothing.
        listBar->listBarItemClickBlock = [weak](const std::string&, int position) {
            auto self = std::static_pointer_cast<ServiceListViewController>(weak.lock());
            if (!self)
                return;
            // Position n moves both pagers n of their widths to the right, the visible one by
            // whole screen widths.
            self->mainScroller->setContentOffset({position * self->mainScroller->frame().width, 0});
            self->scrollView->setContentOffset({position * screen().width, 0});
        };
        view()->addSubview(listBar);
    }
    if (!mainScroller) {
        // Inserted at index 0, below every other view, with paging and no bounce.
        mainScroller = std::make_shared<platform::ScrollView>(platform::Rect{0, kBarHeight, w, h - kBarHeight - kBarTop});
        mainScroller->setBounces(false);
        mainScroller->setPagingEnabled(true);
        mainScroller->setShowsHorizontalScrollIndicator(false);
        mainScroller->setShowsVerticalScrollIndicator(false);
        mainScroller->setDelegate(sharedAs<platform::ScrollViewDelegate>());
        // Five pages wide whatever the tab count, so it always scrolls like a pager.
        mainScroller->setContentSize({kHiddenPages * w, mainScroller->frame().height});
        view()->insertSubview(mainScroller, 0);
    }
}

void ServiceListViewController::scrollViewDidEndDecelerating(platform::ScrollView& pager)
{
    // A pager that stops before the bar and the hidden pager exist selects nothing.
    if (!listBar || !mainScroller)
        return;
    const double width = mainScroller->frame().width;
    // A zero width would make the division below meaningless, so the call stops.
    if (width <= 0)
        return;
    // The offset divided by the page width, rounded down, gives the page; for example, 760 over
    // 375 is about 2.03, which selects title 2.
    listBar->itemClickByScrollerWithIndex(static_cast<int>(std::floor(pager.contentOffset().x / width)));
}
