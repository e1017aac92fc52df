#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ArticlePageScreen.h"
#include "core/BaseViewController.h"
#include "news/ArticleShareSheet.h"
#include "news/NewsDetailsDelegate.h"
#include "news/ReplyDelegate.h"
#include "news/ScreenRequests.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/WebViewDelegate.h"

class ColTubView;
class GetSetCondig;
class NewsDetailsView;

namespace platform {
class Button;
class FormRequest;
class View;
class WebView;
} // namespace platform

// The article page: the article's server page over the whole screen, with the
// toolbar of back, font size, comments, like, favourite and share, which shows
// while the reader scrolls back up and hides while the reader reads on. It
// fetches the article's counts on every appearance, applies the reader's font
// size, hands the page the session and decides on the links the reader taps.
//
// The opener's record keeps its own address: the session token goes only into
// the address the page loads. Counts change only when a reply carries them.
class NewsDetaViewController : public BaseViewController,
                               public ArticlePageScreen,
                               public NewsDetailsDelegate,
                               public ReplyDelegate,
                               public platform::WebViewDelegate,
                               public platform::ScrollViewDelegate,
                               public platform::ActionSheetDelegate,
                               public platform::ShareUiDelegate {
public:
    static constexpr int kFontSheetTag = 102;
    static constexpr double kToolbarHeight = 50;

    std::string className() const override { return "NewsDetaViewController"; }

    void setNewsListVO(std::shared_ptr<NewsListVO> record) override { newsListVO_ = std::move(record); }
    const std::shared_ptr<NewsListVO>& newsListVO() const override { return newsListVO_; }
    // "PUSH" when the page is presented for a push message: back then dismisses it.
    void setPushTag(std::string tag) override { pushTag_ = std::move(tag); }
    const std::string& pushTag() const override { return pushTag_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<NewsDetailsView>& detailsView() const { return detailsView_; }
    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }
    double fontFactor() const { return fontFactor_; }
    const nlohmann::json& contentRef() const { return *contentRef_; }

    // NewsDetailsDelegate: the toolbar's buttons.
    void backAction() override;
    void fontSizeAction() override;
    void commDetailAction() override;
    void thumbUpAction() override;
    void collectionAction() override;
    void shareAction() override;

    // The unstarted request of an item's counts and favourite state, kept by
    // `requests`; nothing, after the toast "系统错误", for an id that is not digits.
    static std::shared_ptr<platform::FormRequest> countsRequest(const NewsListVO& item, ScreenRequests& requests);
    void getNewsDetaCountRequest();
    // Sends a like of the reference to `url`, blocking until it is answered.
    void userBehaviorActions(const std::string& url, const nlohmann::json& reference);
    void showRecommentList();
    void changeFont(double factor);
    void shareWithTitle(int index);
    void voteloginSuccess();
    // A comment input panel's send button (the page opens none of its own).
    void replyBackAction(platform::Button& sendButton) override;

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    void didFinishLoad(platform::WebView& webView) override;
    void didFailLoad(platform::WebView& webView, const std::string& error) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) override;
    void didFinishShare(const platform::ShareResponse& response) override;

private:
    void requestNewsDetaCountFinished(platform::FormRequest& request);
    void requestNewsDetaCountFailed(platform::FormRequest& request);
    void requestUserActionFinished(platform::FormRequest& request);
    void requestUserActionFailed(platform::FormRequest& request);
    void requestPostNewsRecommentFinished(platform::FormRequest& request);
    void requestPostNewsRecommentFailed(platform::FormRequest& request);
    void showCounts();
    void placeToolbar(bool shown);
    // Opens the article or topic a page link names; false when the link names
    // none the app can open itself.
    bool openArticleReadLink(const std::string& link);
    void push(const std::shared_ptr<platform::ViewController>& screen);
    bool pushLoginWithoutSession();

    std::shared_ptr<NewsListVO> newsListVO_;
    std::string pushTag_;
    std::shared_ptr<NewsDetailsView> detailsView_;
    std::shared_ptr<platform::WebView> webView_;
    std::shared_ptr<nlohmann::json> contentRef_;
    std::shared_ptr<ColTubView> favouriteSender_;
    ArticleShareSheet share_;
    std::shared_ptr<GetSetCondig> bridge_;
    platform::ObserverToken loginObserver_;
    ScreenRequests requests_;
    double fontFactor_ = 1.0;
    double lastOffset_ = 0;
};
