/*
 * Builds a paged article list whose layout depends on its push tag: recommended, special topic, or
 * plain. viewDidLoad sizes the table for the mode, builds the topic banner in topic mode, makes a
 * 180-point carousel header and starts loading strUrl_. showFirstPageHeader then fills the banner
 * or the carousel from the first page's reply. The tag and the address must both be set before the
 * view loads, as topicList does, because viewDidLoad reads both of them.
 */
#include "news/NewsDefaultViewController.h"

#include "core/NewsListBO.h"
#include "core/UIImageView_WebCache.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

// The height of both the carousel header and the topic banner.
constexpr double kHeaderHeight = 180;
// The news home's bars above and the tab bar below a plain list embedded in a page.
constexpr double kPlainListInset = 104;

} // namespace

std::shared_ptr<NewsDefaultViewController> NewsDefaultViewController::topicList(const NewsListVO& record)
{
    auto topic = std::make_shared<NewsDefaultViewController>();
    // subjectListUrl builds the topic's list address from the record's id.
    topic->setStrUrl(subjectListUrl(record.newsID));
    // The back title is taken from after the tag's last "=", so a tag of "ProjectView=City" shows
    // "City" on the back button.
    topic->setPushTag("ProjectView=" + record.newsTitle);
    return topic;
}

std::shared_ptr<platform::ViewController> NewsDefaultViewController::topicListScreen(const NewsListVO& record) const
{
    return topicList(record);
}

bool NewsDefaultViewController::isTopic() const
{
    // Matches anywhere in the tag, so "ProjectView=" followed by any title counts as topic mode.
    return pushTag_.find("ProjectView") != std::string::npos;
}

bool NewsDefaultViewController::isRecommended() const
{
    return pushTag_ == "FoundView";
}

void NewsDefaultViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();

    auto screen = platform::Device::screenBounds();
    platform::Rect tableFrame{0, 0, screen.width, screen.height};
    std::string backTitle;
    if (isRecommended()) {
        backTitle = "推荐新闻";
    } else if (isTopic()) {
        // With no "=", rfind returns npos and npos + 1 wraps round to 0, so the whole tag becomes
        // the title.
        backTitle = pushTag_.substr(pushTag_.rfind('=') + 1);
        // The banner is only built here; it goes onto the table once the first page brings the
        // topic's picture.
        buildTopicBanner();
    } else {
        // For example, on a 667-point screen the plain list is 563 points high, while recommended
        // and topic lists keep the full screen height.
        tableFrame.height -= kPlainListInset;
    }
    setBackTitle(backTitle, true);
    newsDefaultTableView_ = std::make_shared<platform::TableView>(tableFrame);
    newsDefaultTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    newsDefaultTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    view()->addSubview(newsDefaultTableView_);

    headerView = std::make_shared<platform::View>(platform::Rect{0, 0, screen.width, kHeaderHeight});
    cycleScrollView = makeCarousel(kHeaderHeight);
    headerView->addSubview(cycleScrollView);

    // Loading starts last, after the table and the header exist, because the first reply is put
    // into them.
    startList(strUrl_);
}

void NewsDefaultViewController::buildTopicBanner()
{
    auto width = platform::Device::screenBounds().width;
    ProjectView_ = std::make_shared<platform::View>(platform::Rect{0, 0, width, kHeaderHeight});
    ProjectImgView_ = std::make_shared<platform::ImageView>(ProjectView_->frame());
    ProjectView_->addSubview(ProjectImgView_);
    // The caption covers the banner's bottom 30 points, from y 150 to 180, over a 30% black
    // backing.
    ProjectLab_ = std::make_shared<platform::Label>(platform::Rect{0, 150, width, 30});
    ProjectLab_->setFont(platform::Font::system(14));
    ProjectLab_->setTextColor(platform::Color::white());
    ProjectLab_->setBackgroundColor(platform::Color::rgba(0, 0, 0, 0.3));
    ProjectImgView_->addSubview(ProjectLab_);
}

void NewsDefaultViewController::showFirstPageHeader(std::string_view reply)
{
    NewsListBO parser;
    if (isTopic()) {
        auto subject = parser.getNewsSubjectArticleData(reply);
        // When the topic's picture address equals CmsSiteBaseUrl exactly, the banner stays off the
        // table and nothing is shown above the rows.
        if (subject->newsImgSrcUrl == platform::Settings::value("CmsSiteBaseUrl"))
            return;
        UIImageView_WebCache::setImageWithURL(ProjectImgView_, subject->newsImgSrcUrl);
        // The two leading spaces indent the description inside the banner.
        ProjectLab_->setText("  " + subject->newsDescription);
        newsDefaultTableView_->setTableHeaderView(ProjectView_);
        return;
    }
    scrollModelArray = parser.getNewsTopArticleData(reply);
    // Without headlines the carousel stays empty and no header is put on the table.
    if (scrollModelArray.empty())
        return;
    fillCarousel();
    // Recommended mode fills the carousel but never puts the header on the table.
    if (!isRecommended())
        newsDefaultTableView_->setTableHeaderView(headerView);
}
