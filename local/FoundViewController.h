#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/NewsListVO.h"
#include "local/FoundActiveVO.h"
#include "local/FoundClassifyVO.h"
#include "local/foundActiveDelegate.h"
#include "local/foundBtnDelegate.h"
#include "local/foundClassifyDelegate.h"
#include "local/foundNewsDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/CarouselDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class Carousel;
class FormRequest;
class Hud;
class RefreshHeader;
class TableView;
class View;
} // namespace platform

class FoundBtnView;
class FoundClassifyView;
class FoundPopActiveView;
class NewsView;

// The discover tab "发 现", the fourth tab: a carousel of featured activities
// over one table of four blocks (recommended news, the coin store and city
// activity buttons, the local service categories, the hot activities). Four
// requests to three servers fill them on first load and on every pull-down;
// the pull-down ends when all four have answered. Every tap opens another
// screen.
//
// A pull-down replaces the requests of the one before it, so only the latest
// answers are shown and counted.
class FoundViewController : public BaseViewController,
                            public platform::CarouselDelegate,
                            public foundNewsDelegate,
                            public foundBtnDelegate,
                            public foundClassifyDelegate,
                            public foundActiveDelegate,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate {
public:
    enum Row { NewsRow = 0, ButtonsRow = 1, ClassifyRow = 2, PopActiveRow = 3 };
    static constexpr int kRowCount = 4;
    static constexpr double kHeaderHeight = 180;
    // The height of a collapsed category grid: its first line of tiles.
    static constexpr float kCollapsedClassifyHeight = 110;

    ~FoundViewController() override;
    std::string className() const override { return "FoundViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void pullDownRefresh();
    void headerRereshing();
    // Starts the slider, news, category and hot-activity requests, in this order.
    void UpdataRequest();
    void getFoundSliderRequest();
    void getFoundNewsDataRequest();
    void getFoundClassifiedAdsRequest();
    void getFoundHotActivityRequest();
    // One request of the refresh has answered or failed; the fourth ends the refresh.
    void pullDownUpdataRequest(const platform::Notification& notification);

    void carouselDidSelectItemAtIndex(platform::Carousel& carousel, int index) override;
    void foundNewsDetailActions(const std::shared_ptr<NewsListVO>& record) override;
    void foundNewsMoreDataActions() override;
    void foundShopDetailActions() override;
    void foundSameActivityActions() override;
    void foundClassifyActions(const std::shared_ptr<FoundClassifyVO>& category) override;
    void fountActiveActions(const std::shared_ptr<FoundActiveVO>& activity) override;
    void orangeCoinStore();

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The height of the hot activities' row for that many activities.
    static double popActiveRowHeight(std::size_t count);

    std::vector<std::shared_ptr<FoundActiveVO>> foundSlideArray;
    std::vector<std::shared_ptr<NewsListVO>> recNewsArray;
    std::vector<std::shared_ptr<FoundClassifyVO>> foundClassifyArray;
    std::vector<std::shared_ptr<FoundActiveVO>> popActiveArray;
    // The height of the category row.
    float fountHight = 0;
    // Answers counted since the last pull-down.
    std::int32_t pullDownNum = 0;
    // Whether the next tap on "更多分类" expands the grid (else it collapses it).
    bool isClick = true;

    const std::shared_ptr<platform::TableView>& foundTableView() const { return foundTableView_; }
    const std::shared_ptr<platform::Carousel>& cycleScrollView() const { return cycleScrollView_; }
    const std::shared_ptr<platform::View>& headerView() const { return headerView_; }
    const std::shared_ptr<platform::RefreshHeader>& refreshHeader() const { return header_; }
    // The blocks last built for their rows.
    const std::shared_ptr<NewsView>& newsView() const { return newsView_; }
    const std::shared_ptr<FoundBtnView>& foundBtnView() const { return foundBtnView_; }
    const std::shared_ptr<FoundClassifyView>& foundClassifyView() const { return foundClassifyView_; }
    const std::shared_ptr<FoundPopActiveView>& foundPopActiveView() const { return foundPopActiveView_; }

private:
    using ReplyHandler = void (FoundViewController::*)(const nlohmann::json& reply);

    // Shows the overlay and starts a GET of the address; the handler gets the
    // reply read as JSON (null when it is not), only while the request belongs
    // to the latest refresh.
    void startRequest(const std::string& url, ReplyHandler handler);
    void requestFinished(ReplyHandler handler, platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    // Takes the request out of the refresh's list; whether it was in it.
    bool takeCurrent(platform::FormRequest& request);
    void hideProgress();
    void countAnswer();

    // How a refusal of the server is shown: by the session rules of the base
    // screen (a message for 10000 to 19999, a new login for 40000 to 49999), or
    // as a toast of its message whatever the code.
    enum class RefusalShown { BySessionRules, AsToast };
    // Whether the reply's code reads 0; a refusal is shown as asked.
    bool isAccepted(const nlohmann::json& reply, RefusalShown shown);
    void sliderReply(const nlohmann::json& reply);
    void newsReply(const nlohmann::json& reply);
    void classifyReply(const nlohmann::json& reply);
    void hotActivityReply(const nlohmann::json& reply);

    // The category grid expanded to show every tile.
    float expandedClassifyHeight() const;
    void push(const std::shared_ptr<platform::ViewController>& screen);

    std::weak_ptr<platform::Hud> weakProgressHUD;
    std::shared_ptr<platform::Carousel> cycleScrollView_;
    std::shared_ptr<NewsView> newsView_;
    std::shared_ptr<FoundBtnView> foundBtnView_;
    std::shared_ptr<FoundClassifyView> foundClassifyView_;
    std::shared_ptr<FoundPopActiveView> foundPopActiveView_;
    std::shared_ptr<platform::TableView> foundTableView_;
    std::shared_ptr<platform::View> headerView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
    platform::ObserverToken refreshObserver_;
};
