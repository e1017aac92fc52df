/*
 * Shows a web page: a navigation asks the delegate, moves a load counter, records history, then
 * gets the page from a model set in WebPages, from inline HTML, from an HTTP request or as
 * about:blank, and reports the result through the main queue. Each queued step and request
 * callback checks that the counter still holds its load, so a newer navigation or stopLoading
 * drops older results. finish stores the page and sizes the scroll view's content; evaluateScript
 * answers from that stored page, and draw paints its title, address and body text moved by the
 * scroll offset.
 */
#include "platform/ui/WebView.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/LongTextLayout.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/HtmlDigest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebPages.h"

namespace platform {

namespace {

// The script as a page model keys it: no surrounding blanks, no trailing semicolons.
std::string normalized(const std::string& script)
{
    std::string s = text::trim(script);
    // Blanks between semicolons are trimmed each round: " x ; ;" becomes "x ;" and then "x".
    while (!s.empty() && s.back() == ';')
        s = text::trim(s.substr(0, s.size() - 1));
    return s;
}

// The function a script calls, "fontZoom" for "fontZoom(1.200000)"; empty for other scripts.
std::string calledFunction(const std::string& script)
{
    auto open = script.find('(');
    // The name is what comes before the first '(' and the script must end with ')': "a.b(1)" gives
    // "a.b", while "(x)" and "f(1) + 2" give nothing.
    if (open == std::string::npos || open == 0 || script.back() != ')')
        return {};
    std::string name = text::trim(script.substr(0, open));
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '.')
            return {};
    // A name starting with a digit is refused, so "1(2)" is not taken for a call.
    return std::isdigit(static_cast<unsigned char>(name[0])) ? std::string() : name;
}

bool readsFirstImage(const std::string& script)
{
    std::string s;
    // Blanks are dropped and double quotes become single ones, so both spacing and quote styles
    // match; the two fragments need only appear somewhere in the script.
    for (char c : script)
        if (!std::isspace(static_cast<unsigned char>(c)))
            s += c == '"' ? '\'' : c;
    return s.find("getElementsByTagName('img')") != std::string::npos && s.find("[0].src") != std::string::npos;
}

std::string numberText(double v)
{
    char buf[32];
    // Whole numbers below 1e15 print without decimals, 480 as "480"; others go through %g, 12.5 as
    // "12.5".
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

WebView::AddressShown& addressShown()
{
    // One formatter for all web views, set with setAddressShown; while it is unset, draw shows the
    // raw URL.
    static WebView::AddressShown shown;
    return shown;
}

bool isHttp(const std::string& url)
{
    auto parsed = Url::parse(url);
    return parsed && parsed->isWeb();
}

} // namespace

WebView::WebView() { build(); }

WebView::WebView(const Rect& frame) : View(frame) { build(); }

WebView::~WebView()
{
    cancelRequest();
}

void WebView::build()
{
    // The scroll view fills the bounds; layoutSubviews keeps it that size when the frame changes.
    scrollView_ = std::make_shared<ScrollView>(Rect::make({0, 0}, bounds().size()));
    // A page bounces under a vertical drag even when it fits, as the phone's web views do.
    scrollView_->setAlwaysBounceVertical(true);
    addSubview(scrollView_);
}

void WebView::layoutSubviews()
{
    scrollView_->setFrame(Rect::make({0, 0}, bounds().size()));
}

void WebView::loadRequest(const std::string& url)
{
    navigate({url, std::nullopt}, WebNavigationType::Other, std::nullopt);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl)
{
    navigate({baseUrl.empty() ? "about:blank" : baseUrl, html}, WebNavigationType::Other, std::nullopt);
}

void WebView::reload()
{
    // Passing the index makes navigate move to that entry instead of appending one; an entry made
    // by loadHTMLString keeps its HTML and is digested again.
    if (!history_.empty())
        navigate(history_[index_], WebNavigationType::Reload, index_);
}

void WebView::goBack()
{
    if (canGoBack())
        navigate(history_[index_ - 1], WebNavigationType::BackForward, index_ - 1);
}

void WebView::goForward()
{
    if (canGoForward())
        navigate(history_[index_ + 1], WebNavigationType::BackForward, index_ + 1);
}

void WebView::stopLoading()
{
    cancelRequest();
    // Moving the counter voids every step already queued for the current load, so neither finish
    // nor fail reaches the delegate, and the page shown stays.
    ++load_;
    loading_ = false;
}

bool WebView::tapLink(const std::string& link)
{
    // Relative links resolve against url_, which after an HTTP load is the address its redirects
    // ended at.
    std::string url = HtmlDigest::resolve(url_, link);
    return navigate({url, std::nullopt}, WebNavigationType::LinkClicked, std::nullopt);
}

bool WebView::navigate(const Entry& entry, WebNavigationType type, std::optional<std::size_t> historyIndex)
{
    // A refusal returns false with nothing changed: a load already under way keeps running.
    if (auto delegate = delegate_.lock())
        if (!delegate->shouldStartLoad(*this, entry.url, type))
            return false;
    // The old request is cancelled before the counter moves, so its callbacks cannot finish this
    // load.
    cancelRequest();
    std::uint64_t load = ++load_;
    // A model set for the URL wins over inline HTML and over the network.
    auto model = WebPages::find(entry.url);
    // An address no page can come from (another app's scheme) fails without
    // replacing the page shown, as a browser leaves its page for such a link.
    const bool loadable = model || entry.html || isHttp(entry.url) || entry.url == "about:blank";
    if (loadable) {
        if (historyIndex) {
            index_ = *historyIndex;
        } else {
            if (!history_.empty())
                history_.resize(index_ + 1);
            history_.push_back(entry);
            index_ = history_.size() - 1;
        }
        url_ = entry.url;
    }
    // Set even for an address that cannot load; the queued fail clears it.
    loading_ = true;

    // Queued steps hold the view weakly, so they never keep it alive, and a destroyed view drops
    // them.
    std::weak_ptr<View> weakView = weak_from_this();
    auto self = [weakView] { return std::static_pointer_cast<WebView>(weakView.lock()); };
    // didStartLoad is queued ahead of any result step for the same load.
    MainQueue::post([self, load] {
        auto view = self();
        if (!view || view->load_ != load)
            return;
        if (auto delegate = view->delegate_.lock())
            delegate->didStartLoad(*view);
    });

    // Runs `step` only while the view lives and no later load has begun.
    auto post = [self, load](std::function<void(WebView&)> step) {
        MainQueue::post([self, load, step = std::move(step)] {
            auto view = self();
            if (view && view->load_ == load)
                step(*view);
        });
    };
    if (model) {
        if (model->failure)
            post([load, error = *model->failure](WebView& v) { v.fail(load, error); });
        else
            post([load, page = *model](WebView& v) { v.finish(load, page); });
    } else if (entry.html) {
        // The HTML is digested now, at navigation, not when the step runs.
        post([load, page = HtmlDigest::digest(*entry.html, entry.url)](WebView& v) { v.finish(load, page); });
    } else if (isHttp(entry.url)) {
        request_ = FormRequest::create(entry.url);
        request_->onFinished = [self, load](FormRequest& r) {
            auto view = self();
            if (!view || view->load_ != load)
                return;
            // The page is the one its redirects led to: its links resolve
            // against that address, and whoever asks whose page it is reads it.
            view->url_ = r.effectiveUrl();
            // Stored in the history entry too, so reload and back ask for the redirect target.
            view->history_[view->index_].url = view->url_;
            view->finish(load, HtmlDigest::digest(r.responseString(), view->url_));
        };
        request_->onFailed = [self, load](FormRequest& r) {
            if (auto view = self())
                view->fail(load, r.error().message.empty() ? "load failed" : r.error().message);
        };
        request_->startAsynchronous();
    } else if (entry.url == "about:blank") {
        // about:blank finishes with an empty page.
        post([load](WebView& v) { v.finish(load, WebPage{}); });
    } else {
        post([load](WebView& v) { v.fail(load, "unsupported URL"); });
    }
    // True whenever the delegate allowed the load, even one that will fail.
    return true;
}

void WebView::finish(std::uint64_t load, const WebPage& page)
{
    if (load != load_)
        return;
    request_.reset();
    loading_ = false;
    page_ = page;
    // Drops the text layout so that draw builds one for the new text.
    body_.reset();
    // Without a height from the page, the content is exactly the view's height, so it only
    // bounces.
    double height = page_.offsetHeight.value_or(bounds().height);
    scrollView_->setContentSize({bounds().width, height});
    if (auto delegate = delegate_.lock())
        delegate->didFinishLoad(*this);
}

void WebView::fail(std::uint64_t load, const std::string& error)
{
    if (load != load_)
        return;
    request_.reset();
    loading_ = false;
    // The page shown before stays in page_.
    if (auto delegate = delegate_.lock())
        delegate->didFailLoad(*this, error);
}

void WebView::cancelRequest()
{
    if (request_) {
        request_->clearDelegatesAndCancel();
        request_.reset();
    }
}

std::string WebView::evaluateScript(const std::string& script)
{
    // Every script is recorded, answered or not.
    scripts_.push_back(script);
    std::string s = normalized(script);
    // Answers in order: the page's own script answers, then title, text, height, first image, then
    // a page function's answer; "fontZoom(1.2);" normalizes to "fontZoom(1.2)" and looks up
    // "fontZoom".
    if (auto it = page_.scriptAnswers.find(s); it != page_.scriptAnswers.end())
        return it->second;
    if (s == "document.title")
        return page_.title;
    if (s == "document.body.innerText")
        return page_.innerText;
    if (s == "document.body.offsetHeight")
        return numberText(page_.offsetHeight.value_or(bounds().height));
    if (readsFirstImage(s))
        return page_.firstImage;
    std::string function = calledFunction(s);
    if (!function.empty())
        if (auto it = page_.functionAnswers.find(function); it != page_.functionAnswers.end())
            return it->second;
    return {};
}

std::vector<std::string> WebView::dumpState() const
{
    auto state = View::dumpState();
    if (loading_)
        state.push_back("loading");
    return state;
}

bool WebView::dumpsSubview(const View& subview) const
{
    // The scroll view is left out of dumps; the web view reports its own state.
    return &subview != scrollView_.get();
}

void WebView::setAddressShown(AddressShown shown) { addressShown() = std::move(shown); }

void WebView::draw(ImageContext& context, const Rect&)
{
    constexpr double kMargin = 10;
    Rect b = bounds();
    context.fill(b, Color::white());
    // Inset by half a point so that the one-point outline lies along the bounds.
    context.strokeRoundedRect(b.insetBy(0.5, 0.5), 0, 1, Color::white(0.8));
    // The page moves with its scroll view: its top starts below an inset for
    // the bars and goes up as the reader reads on.
    context.saveState();
    context.clipToRect(b);
    double width = std::max(0.0, b.width - 2 * kMargin);
    // The scroll offset moves the page up: at b.y 0 with offset 100, the title starts at -90.
    double y = b.y - scrollView_->contentOffset().y + kMargin;
    auto text = [&](const std::string& t, const TextStyle& style, int lines) {
        // Skips empty text and stops once y passes the bottom; each height is capped at the room
        // left, with a 6-point gap after it.
        if (t.empty() || y >= b.maxY())
            return;
        double height = std::min(TextMeasure::size(t, style.font, width, 0, lines).height, b.maxY() - y);
        context.drawText(t, {b.x + kMargin, y, width, height}, style);
        y += height + 6;
    };
    text(page_.title, {Font::boldSystem(17), Color::black(), TextAlignment::Left, LineBreakMode::TruncateTail, 2}, 2);
    const auto& shown = addressShown();
    text(shown ? shown(url_) : url_,
         {Font::system(12), Color::rgb255(0, 122, 255), TextAlignment::Left, LineBreakMode::TruncateMiddle, 1}, 1);
    // The text: only its lines within the frame are drawn, from a layout made
    // once for the page at this width.
    const TextStyle body{Font::system(14), Color::white(0.3), TextAlignment::Left, LineBreakMode::WordWrap, 0};
    if (!page_.innerText.empty() && y < b.maxY() && width > 0) {
        // Rebuilt after finish drops the layout, or when the width changes.
        if (!body_ || body_->width() != width)
            body_ = std::make_shared<const LongTextLayout>(page_.innerText, body.font, width);
        // b.y - y and b.maxY() - y are the frame's top and bottom measured from the text's top:
        // with y at -90 in a 480-point frame at 0, they are 90 and 570.
        body_->draw(context, {b.x + kMargin, y}, b.y - y, b.maxY() - y, body);
    }
    context.restoreState();
}

} // namespace platform
