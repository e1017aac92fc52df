#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ArticleRecordScreen.h"
#include "core/BaseViewController.h"
#include "news/ArticleShareSheet.h"
#include "news/ColTubViewDelegate.h"
#include "news/ReplyDelegate.h"
#include "news/ScreenRequests.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/ui/WebViewDelegate.h"

class ColTubView;
class GetSetCondig;

namespace platform {
class Button;
class FormRequest;
class WebView;
} // namespace platform

// The page of a live report: the report's server page above a bar of back,
// chat, share and favourite. The favourite button wears the theme colour
// while the report is one of the reader's favourites, and then removes it.
// Chat posts a comment on the report through the input panel.
//
// The opener's record keeps its own address: the session token goes only
// into the address the page loads.
class LiveComViewController : public BaseViewController,
                              public ArticleRecordScreen,
                              public ReplyDelegate,
                              public ColTubViewDelegate,
                              public platform::WebViewDelegate,
                              public platform::ShareUiDelegate {
public:
    static constexpr int kFirstTag = 1000;

    std::string className() const override { return "LiveComViewController"; }

    void setNewsListVO(std::shared_ptr<NewsListVO> record) override { newsListVO_ = std::move(record); }
    const std::shared_ptr<NewsListVO>& newsListVO() const override { return newsListVO_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }
    const std::array<std::shared_ptr<platform::Button>, 4>& buttons() const { return buttons_; }
    bool isCollected() const { return collected_; }

    // The four buttons' action, by tag: back, chat, share, favourite or its removal.
    void functionAction(const platform::Button& button);
    void backAction();
    void CommentsAction();
    void shareAction();
    void collectionAction();
    void DeleteCollectionRequest();
    void getNewsDetaRequest();
    void shareWithTitle(int index);

    void CollectionSuccess(const std::string& itemId) override;
    void replyBackAction(platform::Button& sendButton) override;
    void didFinishLoad(platform::WebView& webView) override;
    void didFinishShare(const platform::ShareResponse& response) override;

private:
    void requestNewsDetaCountFinished(platform::FormRequest& request);
    void requestPostNewsRecommentFinished(platform::FormRequest& request);
    void requestPostNewsRecommentFailed(platform::FormRequest& request);
    void showCollected(bool collected);
    void pushLogin();

    std::shared_ptr<NewsListVO> newsListVO_;
    std::shared_ptr<platform::WebView> webView_;
    std::array<std::shared_ptr<platform::Button>, 4> buttons_;
    std::shared_ptr<nlohmann::json> contentRef_;
    std::shared_ptr<ColTubView> favouriteSender_;
    std::shared_ptr<GetSetCondig> bridge_;
    ArticleShareSheet share_;
    ScreenRequests requests_;
    bool loginOpened_ = false;
    bool collected_ = false;
};
