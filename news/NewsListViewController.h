#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseViewController.h"
#include "core/NewsListVO.h"
#include "core/PagedList.h"
#include "platform/ui/CarouselDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class Carousel;
class FormRequest;
class TableView;
class View;
class ViewController;
} // namespace platform

// The paged article list that the channel page and the pushed list share:
// pages of articles from a base address (the request address up to and
// including "PageIndex=", to which the page number is appended; every value
// in it escaped as UrlValue escapes it), replaced by a
// pull-down and extended by a pull-up, the rows' taps routed by the article's
// codes, and the taps of the headline carousel above the rows.
//
// The rows are a paged list (PagedList): every pull-down starts the list anew,
// so a reply to a request made before it (an older page, or the list of an
// earlier address) is dropped and a slow reply never mixes into the list that
// replaced it; a pull-up made while a page loads waits for it; a page that
// brings nothing stays counted. Page requests end with the screen.
class NewsListViewController : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::CarouselDelegate,
                               public PagedListDelegate<NewsListVO> {
public:
    static constexpr int kPageSize = 15;

    // The address of the list of a special topic, without its page number.
    static std::string subjectListUrl(const std::string& subjectId);

    // The rows, in display order.
    const std::vector<std::shared_ptr<NewsListVO>>& defaultModelArray() const { return shownRows(list_); }
    const std::shared_ptr<PagedList<NewsListVO>>& paging() const { return list_; }
    // The items of the headline carousel.
    std::vector<std::shared_ptr<NewsListVO>> scrollModelArray;
    // The view above the rows that holds the carousel, and the carousel.
    std::shared_ptr<platform::View> headerView;
    std::shared_ptr<platform::Carousel> cycleScrollView;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    // Marks the article read, greys the row and opens the article's screen.
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    // Opens the carousel item's topic list or article; a tap on an item that the
    // carousel still shows but the list no longer holds does nothing.
    void carouselDidSelectItemAtIndex(platform::Carousel& carousel, int index) override;

protected:
    // The table of the rows.
    virtual std::shared_ptr<platform::TableView> listTableView() const = 0;
    // What a first page shows above the rows (carousel or topic banner).
    virtual void showFirstPageHeader(std::string_view reply) = 0;
    // The screen that a tap on a special topic pushes: the topic's own list.
    // The lists that derive from this one make it, so that this class needs
    // none of them.
    virtual std::shared_ptr<platform::ViewController> topicListScreen(const NewsListVO& record) const = 0;

    // Starts the list of `url` anew, without rows: puts the pull-up footer and
    // the pull-down header on the table and begins the header's refreshing,
    // which loads the first page.
    void startList(const std::string& url);

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    // A first page also fills what shows above the rows.
    ListPage<NewsListVO> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    // A carousel made for this list: dots in the theme colour, this screen as its delegate.
    std::shared_ptr<platform::Carousel> makeCarousel(double height);
    // Fills the carousel with the items' pictures and titles, turning every 3 s.
    void fillCarousel();

private:
    // Pushes the screen of a row or carousel item.
    void openArticle(const std::shared_ptr<NewsListVO>& record);
    void push(const std::shared_ptr<platform::ViewController>& screen);

    // The address of the list, up to and including "PageIndex=".
    std::string url_;
    std::shared_ptr<PagedList<NewsListVO>> list_;
};
