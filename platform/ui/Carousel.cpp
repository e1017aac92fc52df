/*
 * Turns a list of picture URLs into a horizontally paged scroll view with one full-size page per
 * picture. With two or more pictures it adds a copy of the last item before the first and a copy
 * of the first after the last. When a turn lands on one of these copies, the offset is snapped
 * back to the real page, so the loop round looks continuous. A ScrollWatcher delegate reports
 * drags and settling back to the carousel, which keeps the page dots in step and stops or restarts
 * the repeating timer. rebuild recreates every page whenever either list changes or the bounds
 * size differs from the size last built for.
 */
#include "platform/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/WebImageManager.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform {

namespace {
constexpr double kDotWidth = 16;
constexpr double kDotsMargin = 10;
constexpr double kTitleInset = 10;

// The default loader. It asks for pixels matching the image view's size when the page is built,
// and holds the view only weakly, so a page dropped by rebuild before the download ends is neither
// kept alive nor updated; a null image leaves the view as it was.
void loadFromWeb(const std::shared_ptr<ImageView>& imageView, const std::string& url)
{
    std::weak_ptr<ImageView> weak = imageView;
    const PixelSize shown = Device::pixelsShowing(imageView->bounds().size());
    WebImageManager::shared().load(imageView, url, shown, 0, [weak](const std::shared_ptr<Image>& image, bool) {
        if (auto view = weak.lock(); view && image)
            view->setImage(image);
    });
}

// One loader is shared by all carousels. makePage calls it only when a page is built, so a
// replacement applies to pages built afterwards.
Carousel::ImageLoader& imageLoader()
{
    static Carousel::ImageLoader loader = loadFromWeb;
    return loader;
}
} // namespace

// Hears the pager's drags and settling for the carousel that owns it.
class Carousel::ScrollWatcher : public ScrollViewDelegate {
public:
    explicit ScrollWatcher(Carousel& owner) : owner_(owner) {}
    // Runs on every scroll step, so the lit dot follows the finger rather than waiting for the
    // page to settle.
    void scrollViewDidScroll(ScrollView&) override { owner_.pageControl_->setCurrentPage(owner_.currentIndex()); }
    void scrollViewWillBeginDragging(ScrollView&) override { owner_.stopTimer(); }
    // Without deceleration the page is final now; otherwise scrollViewDidEndDecelerating settles
    // it. The timer restarts either way.
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override
    {
        if (!willDecelerate)
            owner_.settle();
        owner_.startTimer();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { owner_.settle(); }

private:
    Carousel& owner_;
};

// An empty function falls back to the web loader, so the shared loader is never left
// callable-less.
void Carousel::setImageLoader(ImageLoader loader) { imageLoader() = loader ? std::move(loader) : loadFromWeb; }

Carousel::Carousel(const Rect& frame) : View(frame)
{
    setClipsToBounds(true);
    scrollView_ = std::make_shared<ScrollView>(bounds());
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    watcher_ = std::make_shared<ScrollWatcher>(*this);
    scrollView_->setDelegate(watcher_);
    // The recognizer sits on the scroll view, so the carousel is found as the pager's superview;
    // the point is taken in the pager's coordinates, which handleTap divides by the page width.
    scrollView_->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer& r) {
        auto pager = r.view();
        if (auto carousel = std::dynamic_pointer_cast<Carousel>(pager ? pager->superview() : nullptr))
            carousel->handleTap(r.locationInView(pager.get()));
    }));
    addSubview(scrollView_);

    pageControl_ = std::make_shared<PageControl>();
    pageControl_->setHidesForSinglePage(true);
    // The dots only show the page; a tap on them is a tap on the picture.
    pageControl_->setUserInteractionEnabled(false);
    addSubview(pageControl_);
    rebuild();
}

Carousel::~Carousel() { stopTimer(); }

void Carousel::setImageURLs(std::vector<std::string> urls)
{
    urls_ = std::move(urls);
    rebuild();
}

void Carousel::setTitles(std::vector<std::string> titles)
{
    titles_ = std::move(titles);
    rebuild();
}

void Carousel::setAutoScrollInterval(double seconds)
{
    interval_ = seconds;
    startTimer();
}

const Color& Carousel::dotColor() const { return pageControl_->currentPageIndicatorTintColor(); }

void Carousel::setDotColor(const Color& color) { pageControl_->setCurrentPageIndicatorTintColor(color); }

// Maps a scroll page to an index in the lists. With 3 items there are pages 0 to 4: page 0 gives
// item 2, pages 1 to 3 give items 0 to 2, and page 4 gives item 0. Fewer than two items means a
// single page or none, always item 0.
int Carousel::itemOfPage(int page) const
{
    const int n = numberOfItems();
    if (n < 2)
        return 0;
    // Two extra pages stand at the ends: a copy of the last item before the
    // first, and of the first after the last, so the turn round looks seamless.
    if (page <= 0)
        return n - 1;
    if (page > n)
        return 0;
    return page - 1;
}

// Rounds the offset to the nearest page; with width 320 and offset 500, 500/320 is 1.56, giving
// page 2. Clamping keeps overscroll past either end on a real page number, and zero width or no
// pages gives 0 instead of dividing by zero.
int Carousel::pageUnderOffset() const
{
    const int n = numberOfItems();
    const int pages = n < 2 ? n : n + 2;
    const double w = bounds().width;
    if (pages == 0 || w <= 0)
        return 0;
    return std::clamp(static_cast<int>(std::lround(scrollView_->contentOffset().x / w)), 0, pages - 1);
}

int Carousel::currentIndex() const { return itemOfPage(pageUnderOffset()); }

std::shared_ptr<View> Carousel::makePage(int item) const
{
    const double w = bounds().width, h = bounds().height;
    auto page = std::make_shared<View>(Rect{0, 0, w, h});
    auto image = std::make_shared<ImageView>(Rect{0, 0, w, h});
    page->addSubview(image);
    const auto index = static_cast<std::size_t>(item);
    if (index < titles_.size() && !titles_[index].empty()) {
        auto bar = std::make_shared<View>(Rect{0, h - kTitleBarHeight, w, kTitleBarHeight});
        bar->setBackgroundColor(Color::black().withAlpha(0.5));
        auto title = std::make_shared<Label>(Rect{kTitleInset, 0, std::max(0.0, w - 2 * kTitleInset), kTitleBarHeight});
        title->setText(titles_[index]);
        title->setFont(Font::system(14));
        title->setTextColor(Color::white());
        bar->addSubview(title);
        page->addSubview(bar);
    }
    // index is below urls_.size() here, because rebuild only builds pages for items from
    // itemOfPage, which stay in 0 to n-1.
    imageLoader()(image, urls_[index]);
    return page;
}

// builtSize_ is recorded first so that layoutSubviews, seeing the same size, does not rebuild
// again.
void Carousel::rebuild()
{
    const double w = bounds().width, h = bounds().height;
    builtSize_ = bounds().size();
    scrollView_->setFrame(bounds());
    // A copy of the subview list is walked, because removeFromSuperview changes the original
    // during the loop.
    for (const auto& old : std::vector<std::shared_ptr<View>>(scrollView_->subviews()))
        old->removeFromSuperview();
    const int n = numberOfItems();
    const int pages = n < 2 ? n : n + 2;
    for (int p = 0; p < pages; ++p) {
        auto page = makePage(itemOfPage(p));
        page->setFrame({double(p) * w, 0, w, h});
        scrollView_->addSubview(page);
    }
    scrollView_->setContentSize({double(pages) * w, h});
    scrollView_->setScrollEnabled(n > 1);
    // Page 1 is the first real item once the copies exist; without them page 0 is.
    showPage(n < 2 ? 0 : 1);

    // Dots get 16 points each and end 10 points from the right edge, in the title bar's row: width
    // 320 with 4 items gives dots 64 wide at x 246.
    double dots = double(n) * kDotWidth;
    pageControl_->setFrame({w - dots - kDotsMargin, h - kTitleBarHeight, dots, kTitleBarHeight});
    pageControl_->setNumberOfPages(n);
    pageControl_->setCurrentPage(0);
    startTimer();
}

void Carousel::showPage(int page) { scrollView_->setContentOffset({double(page) * bounds().width, 0}); }

void Carousel::settle()
{
    const int n = numberOfItems();
    int page = pageUnderOffset();
    // Landing on the copy before the first jumps to the real last page (page n); landing on the
    // copy after the last jumps to page 1. With 3 items, page 0 becomes page 3 and page 4 becomes
    // page 1.
    if (n >= 2 && page == 0)
        showPage(n);
    else if (n >= 2 && page == n + 1)
        showPage(1);
    pageControl_->setCurrentPage(currentIndex());
}

void Carousel::advance()
{
    if (numberOfItems() < 2)
        return;
    // After stepping onto the trailing copy, settle moves straight back to page 1.
    showPage(pageUnderOffset() + 1);
    settle();
}

void Carousel::startTimer()
{
    // Any old timer is stopped first, so at most one runs; none starts outside a window, with
    // fewer than two items or with an interval of 0 or less.
    stopTimer();
    if (!window() || numberOfItems() < 2 || interval_ <= 0)
        return;
    timer_ = Timer::scheduled(interval_, true, weakCall(this, &Carousel::advance), TimerMode::Default);
}

void Carousel::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void Carousel::handleTap(Point pointInScrollView)
{
    const double w = bounds().width;
    if (numberOfItems() == 0 || w <= 0)
        return;
    // floor picks the page containing the tap, and a copy page maps to its real item, so the
    // delegate always gets an index into the lists.
    int item = itemOfPage(static_cast<int>(std::floor(pointInScrollView.x / w)));
    if (auto d = delegate_.lock())
        d->carouselDidSelectItemAtIndex(*this, item);
}

void Carousel::layoutSubviews()
{
    // Only a size change rebuilds, since rebuild recreates every page and returns to the first
    // item.
    if (bounds().size() != builtSize_)
        rebuild();
}

void Carousel::didMoveToWindow()
{
    // Entering a window starts the timer and leaving stops it, so an off-screen carousel does not
    // keep turning.
    if (window())
        startTimer();
    else
        stopTimer();
}

} // namespace platform
