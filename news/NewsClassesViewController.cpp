/*
 * Makes the table the screen's own view, starts the paged list on request, and builds the headline
 * carousel header from each first page's reply. The shared list code behind startList,
 * makeCarousel and fillCarousel sits in NewsListViewController. This class supplies the table, the
 * first-page header and the screen for a topic record.
 */
#include "news/NewsClassesViewController.h"

#include "core/NewsListBO.h"
#include "news/NewsDefaultViewController.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"

void NewsClassesViewController::loadView()
{
    // A screen-sized table set as the view itself, so nothing else shares the page with it.
    newsClassTableView_ = std::make_shared<platform::TableView>(platform::Device::screenBounds());
    newsClassTableView_->setBackgroundColor(platform::Color::white());
    newsClassTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    newsClassTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    setView(newsClassTableView_);
}

void NewsClassesViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
}

void NewsClassesViewController::classTableViewRequestWithUrl(const std::string& url)
{
    // view() forces loadView and viewDidLoad, so the table exists before startList runs.
    view();
    startList(url);
}

void NewsClassesViewController::showFirstPageHeader(std::string_view reply)
{
    scrollModelArray = NewsListBO().getNewsTopArticleData(reply);
    // A first page without headlines returns early, so any header set by an earlier first page
    // stays in place.
    if (scrollModelArray.empty())
        return;
    constexpr double kHeight = 150;
    // A fresh 150-point header and carousel are made for each first page that has headlines, so a
    // reload replaces the old ones.
    headerView = std::make_shared<platform::View>(platform::Rect{0, 0, view()->frame().width, kHeight});
    cycleScrollView = makeCarousel(kHeight);
    headerView->addSubview(cycleScrollView);
    fillCarousel();
    newsClassTableView_->setTableHeaderView(headerView);
}

std::shared_ptr<platform::ViewController> NewsClassesViewController::topicListScreen(const NewsListVO& record) const
{
    // Topic records open the same pushed topic list that NewsDefaultViewController::topicList
    // builds.
    return NewsDefaultViewController::topicList(record);
}
