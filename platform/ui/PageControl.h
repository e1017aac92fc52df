#pragma once

#include "platform/ui/Control.h"

namespace platform {

// A row of dots for the pages of a pager, the current one lit. A tap on the
// right half moves one page on, on the left half one back (ValueChanged).
class PageControl : public Control {
public:
    using Control::Control;
    std::string className() const override { return "PageControl"; }

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
    const Color& pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(const Color& color) { dotColor_ = color; }
    const Color& currentPageIndicatorTintColor() const { return currentDotColor_; }
    void setCurrentPageIndicatorTintColor(const Color& color) { currentDotColor_ = color; }
    // Whether the dots show: not with no page, nor with one when it hides for a single page.
    bool showsDots() const { return pages_ > 1 || (pages_ == 1 && !hidesForSinglePage_); }

    std::vector<std::string> dumpState() const override;
    // One dot a page in a row across the middle, the current one lit.
    void draw(ImageContext& context, const Rect& rect) override;

protected:
    void tapped(Point point) override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dotColor_ = Color::white(1, 0.2);
    Color currentDotColor_ = Color::white();
};

} // namespace platform
