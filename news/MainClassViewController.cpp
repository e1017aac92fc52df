/*
 * Runs the news tab: a paging scroll view with one page per channel, the channel bar above it, the
 * drop-down channel editor with its delete bar and arrow, and a full-screen advert laid over the
 * key window. channels_ is fixed when the view loads. shown_ follows the bar's order of my
 * channels, with null entries for added channels that have no page, and removed_ keeps the
 * channels taken off. listTop starts with the names in the order of channels_, and
 * operationFromEditor takes a name's place in listTop as its place in shown_. A bar selection
 * loads a page on its first visit; after that it reloads the page only when the server's last post
 * stamp has changed.
 */
#include "news/MainClassViewController.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "core/ClassifiyBean.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/NewsListVO.h"
#include "core/ScreenFactory.h"
#include "core/TabRootBar.h"
#include "core/UIImageView_WebCache.h"
#include "core/UINavigationItem_margin.h"
#include "news/DeleteBar.h"
#include "news/DetailsList.h"
#include "news/ListBar.h"
#include "news/NewsClassWebViewController.h"
#include "news/NewsClassesViewController.h"
#include "news/NewsDetaViewController.h"
#include "news/YGArrow.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

using platform::Rect;

namespace {
// The status and navigation bars take the top 64 points, the channel bar the next 35.
constexpr double kBarTop = 64;
constexpr double kBarHeight = 35;
// 99 points: the pager starts under both bars.
constexpr double kPagerTop = kBarTop + kBarHeight;
constexpr double kArrowWidth = 40;
constexpr double kEditorDuration = 0.8;
constexpr double kAdvertSlideDuration = 0.5;
// Items per page in the list address.
constexpr int kListPageSize = 15;
constexpr int kNewsClassifyType = 4;
constexpr const char* kPageName = "霁川MainClassViewController";
constexpr const char* kWindowButtonTitle = "政企\n之窗";

platform::Size screen()
{
    return platform::Device::screenSize();
}
} // namespace

// One channel of the launch's list and its page. It stays with its page
// whatever position the editor gives it in the bar.
struct MainClassViewController::Channel {
    std::string name;
    std::string url; // empty: a native list
    std::string id;  // the channel id as decimal text
    // Selected at least once; the first selection loads the page unasked.
    bool visited = false;
    // The last time stamp the server gave for the channel.
    long long updateDate = 0;
    // Made once in buildPagerAndPages and kept while the channel is off the bar.
    std::shared_ptr<platform::ViewController> page;
};

MainClassViewController::~MainClassViewController()
{
    // The overlay sits in the key window rather than in this screen's view, so the timer is
    // stopped and the overlay taken down here.
    if (advertTimer_)
        advertTimer_->invalidate();
    if (adImgView)
        adImgView->removeFromSuperview();
}

std::string MainClassViewController::listAddress(const std::string& channelId)
{
    // The address ends with "PageIndex=" for the caller to append a page number. The id is parsed
    // and printed again as an integer, and the page size is 15 with classify type 4.
    return platform::Settings::value("CmsWebApiBaseUrl") + "Article/List?NewspaperIdx=" +
           platform::Settings::value("NewspaperGroupIdx") +
           "&ClassifyIdx=" + std::to_string(platform::json::intValue(channelId)) +
           "&PageSize=" + std::to_string(kListPageSize) + "&ClassifyType=" + std::to_string(kNewsClassifyType) +
           "&PageIndex=";
}

std::shared_ptr<platform::ViewController> MainClassViewController::pageAt(int position) const
{
    // Null for a position outside shown_ and for a channel added without a page.
    if (position < 0 || static_cast<std::size_t>(position) >= shown_.size() || !shown_[position])
        return nullptr;
    return shown_[static_cast<std::size_t>(position)]->page;
}

void MainClassViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    std::weak_ptr<MainClassViewController> weak = std::static_pointer_cast<MainClassViewController>(shared_from_this());

    auto& common = CommonInstance::instance();
    // There are two ways to the advert. One already waiting from before the login is shown now,
    // and its flag is cleared so it shows once; otherwise a later "loadAdvData" notification
    // brings one.
    if (common.loginFirstMode() && common.isShowAdvNews) {
        // The advert came before the login and waited for this screen.
        common.isShowAdvNews = false;
        newsListvo = common.advListVO;
        showAdvert();
    } else {
        advertObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
            "loadAdvData", [weak](const platform::Notification& notification) {
                auto self = weak.lock();
                // Only a notification that carries a shared NewsListVO pointer shows an advert.
                const auto* advert = std::any_cast<std::shared_ptr<NewsListVO>>(&notification.object);
                if (self && advert)
                    self->createAdvNews(*advert);
            });
    }

    // A 44-point square button with a multi-line title on the right of the navigation bar; it
    // pushes the screen the factory makes for that name.
    auto windowButton = std::make_shared<platform::Button>(Rect{0, 0, 44, 44});
    windowButton->setTitle(kWindowButtonTitle);
    windowButton->titleLabel()->setNumberOfLines(0);
    windowButton->titleLabel()->setFont(platform::Font::system(12));
    windowButton->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        auto self = weak.lock();
        if (auto stack = self ? self->navigationController() : nullptr)
            stack->pushViewController(ScreenFactory::make("ServicePageViewController"), true);
    });
    UINavigationItem_margin::setRightBarButtonItem(navigationItem(),
                                                   std::make_shared<platform::BarButtonItem>(windowButton));

    // listTop receives the names in the order of channels_, and each channel keeps its id as
    // decimal text.
    for (const auto& bean : common.newsTitleArray) {
        auto channel = std::make_shared<Channel>();
        channel->name = bean->classifyName;
        channel->url = bean->classifyUrl;
        channel->id = std::to_string(bean->classifyID);
        listTop->push_back(channel->name);
        channels_.push_back(channel);
    }
    // shown_ shares the same Channel objects, so reordering shown_ never rebuilds a page.
    shown_ = channels_;

    selectionObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        ListBar::kSelectionNotification, platform::weakCall(weak, &MainClassViewController::updateNewsDataAction));

    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::LightContent);

    // With no channels neither the pager nor the bar is built; the handlers below check for them.
    if (channels_.empty())
        return;
    buildPagerAndPages();
    buildBarEditorAndArrow();
}

void MainClassViewController::buildPagerAndPages()
{
    const double w = screen().width;
    const double h = screen().height - kPagerTop;
    scrollView = std::make_shared<platform::ScrollView>(Rect{0, kPagerTop, w, h});
    scrollView->setPagingEnabled(true);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setDelegate(sharedAs<platform::ScrollViewDelegate>());
    // One screen width of content per channel; page i starts at x = i * width.
    scrollView->setContentSize({static_cast<double>(channels_.size()) * w, h});
    view()->addSubview(scrollView);

    auto self = shared_from_this();
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& channel = *channels_[i];
        if (channel.url.empty())
            channel.page = std::make_shared<NewsClassesViewController>();
        else
            channel.page = std::make_shared<NewsClassWebViewController>();
        // The child is added before its view goes into the pager, and it is told of its parent
        // afterwards.
        addChildViewController(channel.page);
        channel.page->view()->setFrame({static_cast<double>(i) * w, 0, w, h});
        scrollView->addSubview(channel.page->view());
        channel.page->didMoveToParentViewController(self);
    }
    // The first channel loads here without its visited flag being set, so its first selection
    // through the bar loads it again.
    loadPage(*channels_.front());
}

void MainClassViewController::buildBarEditorAndArrow()
{
    const double w = screen().width;
    const double h = screen().height;
    std::weak_ptr<MainClassViewController> weak = std::static_pointer_cast<MainClassViewController>(shared_from_this());

    // Each part is built only once.
    if (!detailList) {
        // Starts one screen height above its open place. On a 667-point screen y = 99 - 667 = -568
        // with height 568, so its bottom edge is at 0.
        detailList = std::make_shared<DetailsList>(Rect{0, kPagerTop - h, w, h - kPagerTop});
        detailList->setListAll({listTop, listBottom});
        // A long press in the editor works the delete bar's sort button.
        detailList->longpressedBlock = [weak] {
            auto self = weak.lock();
            if (self && self->deleteBar)
                self->deleteBar->sortBtnAction(self->deleteBar->sortBtn);
        };
        detailList->operationFormItemBlock = platform::weakCall(weak, &MainClassViewController::operationFromEditor);
        view()->addSubview(detailList);
    }
    if (!listBar) {
        listBar = std::make_shared<ListBar>(Rect{0, kBarTop, w, kBarHeight});
        listBar->setVisibleItemList(listTop);
        listBar->arrowChange = [weak] {
            auto self = weak.lock();
            if (self && self->arrow && self->arrow->arrowBtnClickBlock) {
                // Copied before the call, since the block may be replaced while it runs.
                auto block = self->arrow->arrowBtnClickBlock;
                block();
            }
        };
        listBar->listBarItemClickBlock = [weak](const std::string& title, int position) {
            auto self = weak.lock();
            if (!self)
                return;
            // The editor marks the same item, and the pager jumps to that position's page.
            self->detailList->itemRespondFromListBarClickWithItemName(title);
            self->scrollView->setContentOffset({position * self->scrollView->bounds().width, 0});
        };
        view()->addSubview(listBar);
    }
    if (!deleteBar) {
        // Takes the bar's frame and is added after it, so it lies over the bar.
        deleteBar = std::make_shared<DeleteBar>(listBar->frame());
        view()->addSubview(deleteBar);
    }
    if (!arrow) {
        // The arrow takes the right-hand 40 points of the bar.
        arrow = std::make_shared<YGArrow>(Rect{w - kArrowWidth, kBarTop, kArrowWidth, kBarHeight});
        arrow->arrowBtnClickBlock = platform::weakCall(weak, &MainClassViewController::toggleEditor);
        view()->addSubview(arrow);
    }
}

void MainClassViewController::loadPage(const Channel& channel)
{
    // An empty url means a native list fed from listAddress; otherwise the web page loads the
    // channel's url. A page of the other kind is left alone.
    if (channel.url.empty()) {
        if (auto list = std::dynamic_pointer_cast<NewsClassesViewController>(channel.page))
            list->classTableViewRequestWithUrl(listAddress(channel.id));
    } else if (auto web = std::dynamic_pointer_cast<NewsClassWebViewController>(channel.page)) {
        web->classloadRequestWithUrl(channel.url, NewsClassWebViewController::kNewsTag);
    }
}

void MainClassViewController::updateNewsDataAction(const platform::Notification& notification)
{
    const auto* selection = std::any_cast<ListBar::Selection>(&notification.object);
    // Only selections from this screen's own bar count.
    if (!selection || !listBar || selection->bar.lock() != listBar)
        return;
    // The position is read through json::intValue and must fall inside shown_.
    int position = platform::json::intValue(selection->position);
    if (position < 0 || static_cast<std::size_t>(position) >= shown_.size())
        return;
    auto channel = shown_[static_cast<std::size_t>(position)];
    // The slot of a channel added without a page is skipped, and index keeps its old value.
    if (!channel)
        return;
    index = position;
    // The first visit loads the page; later visits only ask whether the channel has news since the
    // last stamp.
    if (!channel->visited) {
        channel->visited = true;
        loadPage(*channel);
    } else {
        requestUpdateDate(channel);
    }
}

void MainClassViewController::requestUpdateDate(const std::shared_ptr<Channel>& channel)
{
    auto request = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsWebApiBaseUrl") + "Article/GetClassifyLastPostDate?NewspaperIdx=" +
        platform::Settings::value("NewspaperGroupIdx") + "&ClassifyIdx=" + channel->id);
    // A GET with the channel id in the address.
    request->setRequestMethod("GET");
    // The reply belongs to the channel it was asked for, wherever the editor
    // has moved it since, and never reaches a screen that has gone.
    std::weak_ptr<MainClassViewController> weak = std::static_pointer_cast<MainClassViewController>(shared_from_this());
    // Held weakly, so a channel that has gone in the meantime makes the reply do nothing.
    std::weak_ptr<Channel> asked = channel;
    request->setDelegate(weak);
    request->onFinished = [weak, asked](platform::FormRequest& reply) {
        if (auto self = weak.lock())
            self->requestupdateNewsDataFinished(reply, asked);
    };
    request->startAsynchronous();
}

void MainClassViewController::requestupdateNewsDataFinished(platform::FormRequest& request,
                                                            const std::weak_ptr<Channel>& asked)
{
    auto channel = asked.lock();
    auto reply = platform::json::parse(request.responseString());
    // A channel that has gone or a reply that cannot be read changes nothing.
    if (!channel || !reply || !reply->is_object())
        return;
    const nlohmann::json& stamp = platform::json::member(*reply, "TimeStamp");
    if (stamp.is_null())
        return;
    long long updateDate = platform::json::longValue(stamp);
    // The stored stamp starts at 0, so the first nonzero stamp always reloads; the same stamp
    // twice does not.
    if (updateDate == channel->updateDate)
        return;
    channel->updateDate = updateDate;
    loadPage(*channel);
}

void MainClassViewController::scrollViewDidEndDecelerating(platform::ScrollView& pager)
{
    if (&pager != scrollView.get() || !listBar)
        return;
    double width = pager.bounds().width;
    if (width <= 0)
        return;
    // The page index truncates: offset 750 on a 375-point pager gives page 2.
    listBar->itemClickByScrollerWithIndex(static_cast<int>(pager.contentOffset().x / width));
}

void MainClassViewController::toggleEditor()
{
    // Needs all three parts.
    if (!detailList || !deleteBar || !arrow)
        return;
    deleteBar->setHidden(!deleteBar->isHidden());
    const double h = screen().height;
    // The frame is read before the animation to tell open from closed.
    const bool open = detailList->frame().y >= 0;
    platform::View::animate(kEditorDuration, [this, h, open] {
        auto arrowImage = arrow->imageView();
        // Each toggle turns the arrow half a turn further.
        arrowImage->setTransform(arrowImage->transform().rotated(M_PI));
        // The transform is set, not added. Opening sets +h and puts the editor at y 99; closing
        // sets -h, two screens above its open place. Both closed positions have a negative y, so
        // the test above still holds.
        detailList->setTransform(platform::AffineTransform::translation(0, open ? -h : h));
    });
}

void MainClassViewController::operationFromEditor(ChannelOperationCode code, const std::string& name, int position)
{
    if (!listBar)
        return;
    auto found = std::find(listTop->begin(), listTop->end(), name);
    // A name found in listTop whose place also falls inside shown_ is a known channel; its place
    // in listTop is taken as its place in shown_.
    const bool known = found != listTop->end() && static_cast<std::size_t>(found - listTop->begin()) < shown_.size();
    const auto at = shown_.begin() + (found - listTop->begin());
    switch (code) {
    case ChannelOperationCode::MovedTo:
    case ChannelOperationCode::MovedToEnd:
        if (known) {
            auto channel = *at;
            shown_.erase(at);
            // The position is clamped into the list without the moved channel: with five channels,
            // a move to position 9 lands at place 4, the end.
            std::size_t to = code == ChannelOperationCode::MovedToEnd
                                 ? shown_.size()
                                 : std::min(static_cast<std::size_t>(std::max(position, 0)), shown_.size());
            shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(to), channel);
        }
        break;
    case ChannelOperationCode::Removed:
        if (known) {
            // The channel and its page stay in removed_ for a later add.
            removed_.push_back(*at);
            shown_.erase(at);
        }
        break;
    case ChannelOperationCode::Added: {
        // An added channel comes back from removed_ by name; a name never removed gets a null slot
        // with no page.
        auto back = std::find_if(removed_.begin(), removed_.end(), [&](const auto& c) { return c->name == name; });
        if (back != removed_.end()) {
            shown_.push_back(*back);
            removed_.erase(back);
        } else {
            shown_.push_back(nullptr);
        }
        break;
    }
    default:
        break;
    }
    // Pages are laid out first, then the bar is told, then the pager scrolls to the bar's selected
    // button.
    layoutPages();
    listBar->operationFromBlock(code, name, position);
    showSelectedPage();
}

void MainClassViewController::layoutPages()
{
    if (!scrollView)
        return;
    const double w = scrollView->bounds().width;
    const double h = scrollView->bounds().height;
    // Removed channels keep their pages but hide them.
    for (const auto& channel : removed_)
        channel->page->view()->setHidden(true);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // A null slot leaves its page width empty, yet it still counts in the content size.
        if (!shown_[i])
            continue;
        auto page = shown_[i]->page->view();
        page->setFrame({static_cast<double>(i) * w, 0, w, h});
        page->setHidden(false);
    }
    scrollView->setContentSize({static_cast<double>(shown_.size()) * w, h});
}

void MainClassViewController::showSelectedPage()
{
    const auto& selected = listBar->btnSeclect();
    const auto& buttons = listBar->btnLists();
    auto it = std::find(buttons.begin(), buttons.end(), selected);
    // Nothing moves when the bar has no selection or the selection is not among its buttons.
    if (!selected || it == buttons.end())
        return;
    index = static_cast<int>(it - buttons.begin());
    // index follows the bar's selection, so the pager and the bar agree after an edit.
    scrollView->setContentOffset({index * scrollView->bounds().width, 0});
}

void MainClassViewController::createAdvNews(const std::shared_ptr<NewsListVO>& advert)
{
    newsListvo = advert;
    showAdvert();
}

void MainClassViewController::showAdvert()
{
    // No advert without a record that has a page address, and none while push news is shown.
    if (!newsListvo || newsListvo->newsUrl.empty() || CommonInstance::instance().isShowPushNews)
        return;
    auto window = platform::Application::shared().keyWindow();
    if (!window)
        return;
    // A second advert replaces the first together with its timer.
    if (adImgView)
        adImgView->removeFromSuperview();
    if (advertTimer_)
        advertTimer_->invalidate();

    std::weak_ptr<MainClassViewController> weak = std::static_pointer_cast<MainClassViewController>(shared_from_this());
    const double w = screen().width;
    const double h = screen().height;
    adImgView = std::make_shared<platform::ImageView>(Rect{0, 0, w, h});
    adImgView->setBackgroundColor(platform::Color::white());
    adImgView->setUserInteractionEnabled(true);
    UIImageView_WebCache::setImageWithURL(adImgView, newsListvo->newsImgSrcUrl);

    // The skip button at the top right hides the advert, a tap opens the report, and a left swipe
    // also hides it.
    auto skip = std::make_shared<platform::Button>(Rect{w - 50, 30, 40, 40});
    skip->setImage(platform::Image::named("newsSkipImg"));
    skip->addAction(platform::ControlEvent::TouchUpInside,
                    platform::weakCall(weak, &MainClassViewController::hideAdvert));
    adImgView->addSubview(skip);

    adImgView->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        platform::weakCall(weak, &MainClassViewController::openAdvert)));
    auto swipe = std::make_shared<platform::SwipeGestureRecognizer>(
        platform::weakCall(weak, &MainClassViewController::hideAdvert));
    swipe->setDirection(platform::SwipeDirection::Left);
    adImgView->addGestureRecognizer(swipe);
    // Added to the key window so it covers this screen and its bars.
    window->addSubview(adImgView);

    // Whole seconds: 3500 ms stays 3 s, and under a second slides away at once.
    int seconds = std::max(0, platform::json::intValue(newsListvo->newsWaitMilliseconds) / 1000);
    // A one-shot timer that hides the advert.
    advertTimer_ =
        platform::Timer::scheduled(seconds, false, platform::weakCall(weak, &MainClassViewController::hideAdvert));
}

void MainClassViewController::hideAdvert()
{
    auto overlay = adImgView;
    // Only an overlay still on screen slides, so the skip button, the swipe and the timer after
    // the first one do nothing.
    if (!overlay || !overlay->superview())
        return;
    if (advertTimer_)
        advertTimer_->invalidate();
    const double w = screen().width;
    const double h = screen().height;
    std::weak_ptr<MainClassViewController> weak = std::static_pointer_cast<MainClassViewController>(shared_from_this());
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::EaseInOut;
    // Slides left off the screen over 0.5 s, then leaves the window.
    platform::View::animate(
        kAdvertSlideDuration, 0, options, [overlay, w, h] { overlay->setFrame({-w, 0, w, h}); },
        [overlay, weak](bool) {
            overlay->removeFromSuperview();
            auto self = weak.lock();
            // A newer advert may have replaced the overlay during the slide; only the same overlay
            // is dropped.
            if (self && self->adImgView == overlay)
                self->adImgView.reset();
        });
}

void MainClassViewController::openAdvert()
{
    if (!adImgView)
        return;
    // Pushes the advert's report and drops the overlay at once, without the slide.
    auto detail = std::make_shared<NewsDetaViewController>();
    detail->setNewsListVO(newsListvo);
    if (auto stack = navigationController())
        stack->pushViewController(detail, true);
    if (advertTimer_)
        advertTimer_->invalidate();
    adImgView->removeFromSuperview();
    adImgView.reset();
}

void MainClassViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    TabRootBar::willAppear(*this);
    // The live report page hides the navigation bar, and this screen shows it again.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false);
    // Paired with endPage in viewWillDisappear.
    platform::AnalyticsClient::beginPage(kPageName);
}

void MainClassViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    TabRootBar::didAppear(*this);
}

void MainClassViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    TabRootBar::willDisappear(*this);
    platform::AnalyticsClient::endPage(kPageName);
}
