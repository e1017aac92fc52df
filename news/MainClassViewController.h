#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "news/ChannelOperationCode.h"

class ClassifiyBean;
class DeleteBar;
class DetailsList;
class ListBar;
class NewsListVO;
class YGArrow;

namespace platform {
class FormRequest;
class ImageView;
class ScrollView;
} // namespace platform

// The news home, the first tab: one page per news channel side by side in a
// pager, the channel bar over it, the channel editor above the screen until
// the arrow brings it down, and the launch advert over everything.
//
// A page is loaded when its channel is first selected (the first page also at
// once); a later selection asks the server for the channel's time stamp and
// reloads the page only when it moved. The pages follow the channels, not the
// positions: when the editor moves, removes or adds channels, the pager is laid
// out again in the bar's order, so a title always shows its own channel's page.
class MainClassViewController : public platform::ViewController, public platform::ScrollViewDelegate {
public:
    ~MainClassViewController() override;
    std::string className() const override { return "MainClassViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The pager came to rest: its page becomes the bar's selection.
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

    // A selection in the channel bar; selections of other screens' bars are not ours.
    void updateNewsDataAction(const platform::Notification& notification);
    // The launch advert record; shown unless the app was opened for a push message.
    void createAdvNews(const std::shared_ptr<NewsListVO>& advert);

    // The list address of a native channel, up to and including "PageIndex=".
    static std::string listAddress(const std::string& channelId);

    // The position of the channel treated as current.
    int index = 0;
    std::shared_ptr<platform::ImageView> adImgView;
    std::shared_ptr<NewsListVO> newsListvo;
    std::shared_ptr<platform::ScrollView> scrollView;
    std::shared_ptr<ListBar> listBar;
    std::shared_ptr<DeleteBar> deleteBar;
    std::shared_ptr<DetailsList> detailList;
    std::shared_ptr<YGArrow> arrow;
    // The channel names in bar order; the bar and the editor change this very list.
    std::shared_ptr<std::vector<std::string>> listTop = std::make_shared<std::vector<std::string>>();
    // The editor's more channels at start: none.
    std::shared_ptr<std::vector<std::string>> listBottom = std::make_shared<std::vector<std::string>>();

    // The page screen of the channel at a bar position; null outside the bar.
    std::shared_ptr<platform::ViewController> pageAt(int position) const;

private:
    struct Channel;

    void buildPagerAndPages();
    void buildBarEditorAndArrow();
    void loadPage(const Channel& channel);
    void requestUpdateDate(const std::shared_ptr<Channel>& channel);
    void requestupdateNewsDataFinished(platform::FormRequest& request, const std::weak_ptr<Channel>& channel);
    void toggleEditor();
    // Applies an editor change to the pages first, so that the bar's own
    // selection reports (a removed selected title) already find the new order.
    void operationFromEditor(ChannelOperationCode code, const std::string& name, int position);
    void layoutPages();
    void showSelectedPage();

    void showAdvert();
    void hideAdvert();
    void openAdvert();

    std::vector<std::shared_ptr<Channel>> channels_; // in the launch's order
    std::vector<std::shared_ptr<Channel>> shown_;    // in bar order; null for a title without a page
    std::vector<std::shared_ptr<Channel>> removed_;  // taken out of the bar by the editor
    platform::ObserverToken selectionObserver_;
    platform::ObserverToken advertObserver_;
    std::shared_ptr<platform::Timer> advertTimer_;
};
