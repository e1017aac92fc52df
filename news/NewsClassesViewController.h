#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "news/NewsListViewController.h"

// The page of one native channel of the news home (and of a service list): the
// paged list of the channel's articles under a headline carousel that each
// first page with carousel items makes anew. Its view is the table itself, so
// the table always fills the page.
class NewsClassesViewController : public NewsListViewController {
public:
    std::string className() const override { return "NewsClassesViewController"; }

    void loadView() override;
    void viewDidLoad() override;

    // (Re)loads the page from its first page: empties the rows at once, then
    // puts a new pull-up footer and pull-down header for `url` on the table and
    // begins the header's refreshing. `url` is the list's address up to and
    // including "PageIndex=".
    void classTableViewRequestWithUrl(const std::string& url);

    const std::shared_ptr<platform::TableView>& newsClassTableView() const { return newsClassTableView_; }

protected:
    std::shared_ptr<platform::TableView> listTableView() const override { return newsClassTableView_; }
    void showFirstPageHeader(std::string_view reply) override;
    std::shared_ptr<platform::ViewController> topicListScreen(const NewsListVO& record) const override;

private:
    std::shared_ptr<platform::TableView> newsClassTableView_;
};
