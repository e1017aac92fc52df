#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/WebPage.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform {

class FormRequest;
class ScrollView;
class LongTextLayout;

// A web page on screen, without a browser engine: the page is a WebPage model.
// A URL that the harness or the runner has set a page for (WebPages) shows that
// page; any other http(s) URL is fetched and its HTML read (HtmlDigest); HTML
// handed in directly is read the same way. Scripts are answered from the page
// model, and every script evaluated is recorded.
//
// Each load is first put to the delegate with its navigation type; a load it
// allows starts, and the delegate hears did-start and then did-finish or
// did-fail on the main queue. A new load stops the one under way, whose
// callbacks then never come.
class WebView : public View {
public:
    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;
    std::string className() const override { return "WebView"; }

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }

    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseUrl);
    void reload();
    void stopLoading();
    void goBack();
    void goForward();
    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < history_.size(); }
    bool isLoading() const { return loading_; }
    // The address of the page being loaded, and once it has loaded, the
    // address it came from after any redirects.
    const std::string& url() const { return url_; }

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

    // Runs a script in the page and answers its result as text ("" when the page
    // has no answer for it).
    std::string evaluateScript(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }
    // The page shown (empty before the first load finishes).
    const WebPage& page() const { return page_; }

    // The reader taps a link (resolved against the page's address): the delegate
    // decides as for a tapped link, and an allowed link loads. Answers whether it loads.
    bool tapLink(const std::string& link);

    void layoutSubviews() override;
    std::string dumpText() const override { return url_; }
    std::vector<std::string> dumpState() const override;
    bool dumpsSubview(const View& subview) const override;
    // Without an engine to lay out the page: a white page framed in grey with its
    // title, its address and its text, as far as the frame shows them. The
    // text is broken into lines once for the width it is drawn at and kept
    // while the page and the width stay, so a drawing costs the lines it shows.
    void draw(ImageContext& context, const Rect& rect) override;

    // What the address line of a drawn page shows for an address: the app
    // leaves out what must not show on the screen (its session). Null shows
    // the address as it is. Main thread only.
    using AddressShown = std::function<std::string(const std::string& url)>;
    static void setAddressShown(AddressShown shown);

private:
    struct Entry {
        std::string url;
        std::optional<std::string> html;  // HTML handed in, shown with `url` as its base
    };

    void build();
    bool navigate(const Entry& entry, WebNavigationType type, std::optional<std::size_t> historyIndex);
    void finish(std::uint64_t load, const WebPage& page);
    void fail(std::uint64_t load, const std::string& error);
    void cancelRequest();

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<FormRequest> request_;
    std::vector<Entry> history_;
    std::size_t index_ = 0;
    std::string url_;
    WebPage page_;
    std::vector<std::string> scripts_;
    // The page's text broken into lines at the width last drawn; none until drawn.
    std::shared_ptr<const LongTextLayout> body_;
    std::uint64_t load_ = 0;
    bool loading_ = false;
    bool scalesPageToFit_ = false;
};

} // namespace platform
