#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"
#include "core/ScrollModel.h"
#include "core/ScrollViewCellDelegate.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace platform {
class GestureRecognizer;
class Label;
class PageControl;
class ScrollView;
class Timer;
} // namespace platform

// The auto-scrolling banner of the mall home and the coin store: the pictures
// of a ScrollModel side by side in a paging scroll view, sliding on by one
// every 3 s and wrapping around endlessly, with a caption bar showing the
// current banner's title and page dots, and taps reported to the delegate.
//
// The banner is the screen's width W wide and W x 9/16 high. The pages are a
// copy of the last picture, the pictures, and a copy of the first picture, so
// that sliding past either end lands on a copy and jumps to the real page
// without a visible jump.
//
// Make it with BaseCollectionViewCell::create<ScrollViewCell>(). The advance
// timer holds the cell weakly and stops with it.
class ScrollViewCell : public BaseCollectionViewCell, public platform::ScrollViewDelegate {
public:
    static constexpr double kScrollInterval = 3.0;
    static constexpr double kSlideDuration = 0.5;
    // The tag of the first banner picture; picture i carries kFirstPictureTag + i.
    static constexpr int kFirstPictureTag = 201;

    using BaseCollectionViewCell::BaseCollectionViewCell;
    ~ScrollViewCell() override;
    std::string className() const override { return "ScrollViewCell"; }

    // The parts, made on first use.
    const std::shared_ptr<platform::ScrollView>& scrollView();
    const std::shared_ptr<platform::Label>& introductionLabel();
    const std::shared_ptr<platform::PageControl>& pageControl();
    // The running advance timer, or none.
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }

    // The model shown; setting one rebuilds the cell and restarts the advance.
    // A model of more than five banners is cut in place to its last five.
    const std::shared_ptr<ScrollModel>& scrollModel() const { return scrollModel_; }
    void setScrollModel(std::shared_ptr<ScrollModel> model);
    // The model's five lists (shared with it); none without a model.
    const ScrollModel::Lists& dataSourceArray() const;

    void setDelegate(std::weak_ptr<ScrollViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewCellDelegate> delegate() const { return delegate_.lock(); }

    // Adds the scroll view and the caption bar to the content view.
    void configureSubviews() override;
    // Rebuilds the pages for the model's pictures and shows the first one.
    void layoutScrollView();
    // (Re)starts the advance timer; with no pictures there is nothing to advance.
    void autoScroll();
    // One step of the advance: slides to the next page.
    void scrollAction();
    void handleTapAction(platform::GestureRecognizer& tap);

    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    // Settles on the page shown: a copy jumps to its real page, and the dots and
    // caption follow.
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

private:
    std::size_t pictureCount() const;
    void stopTimer();
    void cancelPendingAutoScroll();
    // The caption for the banner at `index`: four blanks and its title, or
    // nothing when the banner has no title.
    void showCaption(std::size_t index);

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::Label> introductionLabel_;
    std::shared_ptr<platform::PageControl> pageControl_;
    std::shared_ptr<platform::Timer> timer_;
    // The advance that restarts on the turn of the run loop after a drag ends.
    std::shared_ptr<platform::Timer> pendingAutoScroll_;
    std::shared_ptr<ScrollModel> scrollModel_;
    std::weak_ptr<ScrollViewCellDelegate> delegate_;
};
