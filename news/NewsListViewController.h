#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseViewController.h"
#include "core/NewsListVO.h"
#include "platform/ui/CarouselDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class Carousel;
class FormRequest;
class RefreshFooter;
class RefreshHeader;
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
// Every pull-down starts the list anew: a reply to a request made before it
// (an older page, or the list of an earlier address) is dropped, so a slow
// reply never mixes into the list that replaced it. A reply is read as the page
// it asked for. A pull-up made while a first page loads waits for that page, so
// the page counter always matches the pages shown. Page requests end with the
// screen.
class NewsListViewController : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::CarouselDelegate {
public:
    static constexpr int kPageSize = 15;

    ~NewsListViewController() override;

    // The address of the list of a special topic, without its page number.
    static std::string subjectListUrl(const std::string& subjectId);

    // The rows, in display order.
    std::vector<std::shared_ptr<NewsListVO>> defaultModelArray;
    // The items of the headline carousel.
    std::vector<std::shared_ptr<NewsListVO>> scrollModelArray;
    // The page number the next request sends; 1 is the first page.
    int offset = 1;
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

    // Puts the pull-up footer and the pull-down header for `url` on the table and
    // begins the header's refreshing, which loads the first page.
    void startList(const std::string& url);
    void pullUpLoadMore(const std::string& url);
    void pullDownRefresh(const std::string& url);
    void headerRereshing(const std::string& url);
    void footerRereshing(const std::string& url);
    void tableViewPullDownRequest(const std::string& url);
    void requestNewsListFinished(platform::FormRequest& request);
    void requestNewsListFailed(platform::FormRequest& request);

    // A carousel made for this list: dots in the theme colour, this screen as its delegate.
    std::shared_ptr<platform::Carousel> makeCarousel(double height);
    // Fills the carousel with the items' pictures and titles, turning every 3 s.
    void fillCarousel();

private:
    // Pushes the screen of a row or carousel item.
    void openArticle(const std::shared_ptr<NewsListVO>& record);
    void push(const std::shared_ptr<platform::ViewController>& screen);
    // Whether the request belongs to the list as it is now.
    bool isCurrent(const platform::FormRequest& request) const;
    void forget(const platform::FormRequest& request);
    void endRefreshing();

    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    // Raised by every pull-down; a request carries the value it was made under.
    int listGeneration_ = 0;
    // Whether the first page of the list is being asked for, and the address of
    // a pull-up made meanwhile, which is started once that page has come.
    bool loadingFirstPage_ = false;
    std::optional<std::string> waitingPullUp_;
    std::vector<std::shared_ptr<platform::FormRequest>> pageRequests_;
};
