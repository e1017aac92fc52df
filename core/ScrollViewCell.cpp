/*
 * Shows up to five banners as an endlessly looping, paged carousel with a caption bar and page
 * dots. setScrollModel trims the model, resets the dots and caption, rebuilds the pages and starts
 * the timer; each tick slides one page, and the same page bookkeeping that ends a drag then maps
 * the offset back to a banner. A drag stops the timer and its end restarts it through a zero-delay
 * timer; the destructor stops both so neither fires after the cell is gone.
 */
#include "core/ScrollViewCell.h"

#include <algorithm>
#include <cmath>

#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

using platform::Rect;

namespace {

double screenWidth()
{
    return platform::Device::screenSize().width;
}

double bannerHeight()
{
    // At a screen width of 320 the banner is 180 high and the caption bar 30.
    return screenWidth() * 9 / 16;
}

double captionHeight()
{
    return screenWidth() * 3 / 32;
}

// Drops the first `count` entries of a list, or all it has.
void dropFirst(std::vector<nlohmann::json>& list, std::size_t count)
{
    // Clamping the count keeps erase within the list when the list is shorter than count.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size())));
}

} // namespace

ScrollViewCell::~ScrollViewCell()
{
    stopTimer();
    cancelPendingAutoScroll();
}

const std::shared_ptr<platform::ScrollView>& ScrollViewCell::scrollView()
{
    if (!scrollView_) {
        scrollView_ = std::make_shared<platform::ScrollView>(Rect{0, 0, screenWidth(), bannerHeight()});
        scrollView_->setPagingEnabled(true);
        scrollView_->setShowsHorizontalScrollIndicator(false);
        // The delegate is taken through shared_from_this, so the cell must already be owned by a
        // shared_ptr when this view is first asked for.
        scrollView_->setDelegate(std::static_pointer_cast<ScrollViewCell>(shared_from_this()));
    }
    return scrollView_;
}

const std::shared_ptr<platform::Label>& ScrollViewCell::introductionLabel()
{
    if (!introductionLabel_) {
        introductionLabel_ = std::make_shared<platform::Label>(
            Rect{0, bannerHeight() - captionHeight(), screenWidth(), captionHeight()});
        introductionLabel_->setBackgroundColor(platform::Color::black().withAlpha(0.3));
        introductionLabel_->setTextColor(platform::Color::white());
        introductionLabel_->setFont(platform::Font::system(13));
        // The page dots sit inside the caption bar at its right end: at width 320 they start at x
        // 210 and are 10 high.
        introductionLabel_->addSubview(pageControl());
    }
    return introductionLabel_;
}

const std::shared_ptr<platform::PageControl>& ScrollViewCell::pageControl()
{
    if (!pageControl_) {
        pageControl_ = std::make_shared<platform::PageControl>(Rect{screenWidth() - 110, 10, 100, captionHeight() - 20});
        pageControl_->setCurrentPageIndicatorTintColor(RQAppDelegate::getChooseColor());
        pageControl_->setPageIndicatorTintColor(platform::Color::lightGray());
    }
    return pageControl_;
}

void ScrollViewCell::configureSubviews()
{
    contentView()->addSubview(scrollView());
    contentView()->addSubview(introductionLabel());
}

const ScrollModel::Lists& ScrollViewCell::dataSourceArray() const
{
    static const ScrollModel::Lists kNone;
    // Without a model there are no lists at all, which entry and pictureCount both read as empty.
    return scrollModel_ ? scrollModel_->dataSourceArray : kNone;
}

std::size_t ScrollViewCell::pictureCount() const
{
    const auto& lists = dataSourceArray();
    return lists.empty() ? 0 : lists[ScrollModel::kPictures].size();
}

void ScrollViewCell::setScrollModel(std::shared_ptr<ScrollModel> model)
{
    scrollModel_ = std::move(model);
    stopTimer();
    cancelPendingAutoScroll();

    // Only the last five banners are shown. The lists are the model's own, so
    // the model keeps only those five as well.
    if (scrollModel_ && scrollModel_->dataSourceArray.size() == 5) {
        auto& lists = scrollModel_->dataSourceArray;
        std::size_t pictures = lists[ScrollModel::kPictures].size();
        if (pictures > 5) {
            // With seven banners extra is 2, so banners 3 to 7 remain.
            std::size_t extra = pictures - 5;
            for (auto list : {ScrollModel::kPictures, ScrollModel::kTitles, ScrollModel::kLinks, ScrollModel::kIds})
                dropFirst(lists[list], extra);
            if (lists[ScrollModel::kFavouriteFlags].size() >= 6)
                dropFirst(lists[ScrollModel::kFavouriteFlags], extra);
        }
    }

    pageControl()->setNumberOfPages(static_cast<int>(pictureCount()));
    pageControl()->setCurrentPage(0);
    showCaption(0);
    layoutScrollView();
    // autoScroll runs after the pages exist, and starts nothing when there are no pictures.
    autoScroll();
}

void ScrollViewCell::layoutScrollView()
{
    auto scroll = scrollView();
    auto subviews = scroll->subviews();
    for (const auto& view : subviews)
        view->removeFromSuperview();

    double width = screenWidth();
    double height = bannerHeight();
    std::size_t count = pictureCount();
    scroll->setContentSize({width * static_cast<double>(count + 2), height});
    // The content is count + 2 pages wide; starting at one width shows page 1, the first real
    // banner.
    scroll->setContentOffset({width, 0});

    const auto& lists = dataSourceArray();
    std::weak_ptr<ScrollViewCell> weakSelf = std::static_pointer_cast<ScrollViewCell>(shared_from_this());
    // Page 0 is a copy of the last picture and page count + 1 one of the first;
    // with no pictures both stay empty.
    for (std::size_t page = 0; page < count + 2; ++page) {
        auto imageView = std::make_shared<platform::ImageView>(Rect{static_cast<double>(page) * width, 0, width, height});
        imageView->setUserInteractionEnabled(true);
        scroll->addSubview(imageView);
        if (count == 0)
            continue;
        // With three pictures, pages 0 to 4 show pictures 2, 0, 1, 2, 0.
        std::size_t index = page == 0 ? count - 1 : page == count + 1 ? 0 : page - 1;
        UIImageView_WebCache::setImageWithURL(
            imageView, platform::json::textValue(ScrollModel::entry(lists, ScrollModel::kPictures, index)));
        if (page == 0 || page == count + 1)
            continue;
        // Only real pages take a tag and a tap, and the tag minus kFirstPictureTag gives back the
        // banner index.
        imageView->setTag(kFirstPictureTag + static_cast<int>(index));
        imageView->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
            platform::weakCall(weakSelf, &ScrollViewCell::handleTapAction)));
    }
}

void ScrollViewCell::autoScroll()
{
    stopTimer();
    if (pictureCount() == 0)
        return;
    timer_ = platform::Timer::scheduled(kScrollInterval, true, platform::weakCall(this, &ScrollViewCell::scrollAction));
}

void ScrollViewCell::scrollAction()
{
    auto scroll = scrollView();
    // Each tick moves one page right; the completion runs the page bookkeeping, so a slide onto
    // the trailing copy jumps back to the first banner, and the weak pointer lets the cell be gone
    // by then.
    platform::Point next{scroll->contentOffset().x + screenWidth(), 0};
    std::weak_ptr<ScrollViewCell> weakSelf = std::static_pointer_cast<ScrollViewCell>(shared_from_this());
    platform::View::animate(
        kSlideDuration, [scroll, next] { scroll->setContentOffset(next); },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock())
                self->scrollViewDidEndDecelerating(*self->scrollView());
        });
}

void ScrollViewCell::handleTapAction(platform::GestureRecognizer& tap)
{
    auto view = tap.view();
    auto delegate = delegate_.lock();
    if (!view || !delegate)
        return;
    // A banner without a link has nowhere to go.
    int index = view->tag() - kFirstPictureTag;
    // A tag below the base, or an index past the link list, also reads as no link.
    if (index < 0 || ScrollModel::entry(dataSourceArray(), ScrollModel::kLinks, static_cast<std::size_t>(index)).is_null())
        return;
    delegate->handleImageAction(tap, dataSourceArray());
}

void ScrollViewCell::scrollViewWillBeginDragging(platform::ScrollView&)
{
    cancelPendingAutoScroll();
    stopTimer();
}

void ScrollViewCell::scrollViewDidEndDragging(platform::ScrollView&, bool)
{
    cancelPendingAutoScroll();
    std::weak_ptr<ScrollViewCell> weakSelf = std::static_pointer_cast<ScrollViewCell>(shared_from_this());
    // The restart waits for a zero-delay one-shot timer, which a new drag cancels; its handle is
    // cleared once it fires.
    pendingAutoScroll_ = platform::Timer::scheduled(0, false, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->pendingAutoScroll_.reset();
            self->autoScroll();
        }
    });
}

void ScrollViewCell::scrollViewDidEndDecelerating(platform::ScrollView& scroll)
{
    std::size_t count = pictureCount();
    if (count == 0)
        return;
    double width = screenWidth();
    // The offset is truncated to a whole page and clamped at 0 before the conversion to an
    // unsigned page. With three pictures, an offset of 4 widths is the copy of the first: the view
    // jumps to one width and page 1 means banner 0; offset 0 is the copy of the last and jumps to
    // three widths, banner 2.
    auto page = static_cast<std::size_t>(std::max(0.0, scroll.contentOffset().x / width));
    if (page >= count + 1) {
        scroll.setContentOffset({width, 0});
        page = 1;
    } else if (page == 0) {
        scroll.setContentOffset({static_cast<double>(count) * width, 0});
        page = count;
    }
    pageControl()->setCurrentPage(static_cast<int>(page - 1));
    showCaption(page - 1);
}

void ScrollViewCell::showCaption(std::size_t index)
{
    const auto& title = ScrollModel::entry(dataSourceArray(), ScrollModel::kTitles, index);
    // A missing title clears the caption; otherwise the title is indented by four spaces.
    introductionLabel()->setText(title.is_null() ? std::string() : "    " + platform::json::textValue(title));
}

void ScrollViewCell::stopTimer()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void ScrollViewCell::cancelPendingAutoScroll()
{
    if (pendingAutoScroll_) {
        pendingAutoScroll_->invalidate();
        pendingAutoScroll_.reset();
    }
}
