#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CarouselDelegate.h"
#include "platform/ui/View.h"

namespace platform {

class ImageView;
class PageControl;
class ScrollView;
class Timer;

// A banner carousel: one picture per page, its title on a dark bar over the
// picture's foot, page dots at the right-hand end of that bar, turning to the
// next page by itself every autoScrollInterval() seconds and round from the last
// picture to the first. A tap on a picture tells the delegate its index.
//
// The pictures decide how many items there are; titles pair with pictures by
// index, so a picture without a title shows no title and titles without a
// picture are not shown. With no picture there are no pages and no dots; a
// single picture stands still.
//
// The turn runs on a repeating timer in the default run-loop mode, so it waits
// while the user drags a scroll view; a drag of the carousel itself stops it,
// and lifting the finger starts it anew. The timer runs only while the carousel
// is in a window, and stops when it leaves one or is destroyed.
class Carousel : public View {
public:
    // Loads a picture URL into a page's image view.
    using ImageLoader = std::function<void(const std::shared_ptr<ImageView>& imageView, const std::string& url)>;

    static constexpr double kDefaultInterval = 3;
    static constexpr double kTitleBarHeight = 30;

    explicit Carousel(const Rect& frame);
    ~Carousel() override;
    std::string className() const override { return "Carousel"; }

    // The loader of every carousel's pictures; the app sets its own at start-up
    // (so its picture rules apply). Null restores the default, the web-image loader.
    static void setImageLoader(ImageLoader loader);

    void setDelegate(std::weak_ptr<CarouselDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<CarouselDelegate> delegate() const { return delegate_.lock(); }

    // Setting either list shows the first item again.
    const std::vector<std::string>& imageURLs() const { return urls_; }
    void setImageURLs(std::vector<std::string> urls);
    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);

    // Seconds between turns; 0 or less turns only by hand.
    double autoScrollInterval() const { return interval_; }
    void setAutoScrollInterval(double seconds);
    // The colour of the lit dot.
    const Color& dotColor() const;
    void setDotColor(const Color& color);

    int numberOfItems() const { return static_cast<int>(urls_.size()); }
    // The item on show; 0 without items.
    int currentIndex() const;
    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<PageControl>& pageControl() const { return pageControl_; }

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    class ScrollWatcher;

    void rebuild();
    std::shared_ptr<View> makePage(int item) const;
    int itemOfPage(int page) const;
    int pageUnderOffset() const;
    void showPage(int page);
    void settle();
    void advance();
    void startTimer();
    void stopTimer();
    void handleTap(Point pointInScrollView);

    std::weak_ptr<CarouselDelegate> delegate_;
    std::vector<std::string> urls_;
    std::vector<std::string> titles_;
    double interval_ = kDefaultInterval;
    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<ScrollWatcher> watcher_;
    std::shared_ptr<PageControl> pageControl_;
    std::shared_ptr<Timer> timer_;
    Size builtSize_;
};

} // namespace platform
