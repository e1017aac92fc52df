#pragma once

#include <string>

#include "core/BaseViewController.h"

// The page of one native channel of the news home: a paged list of the
// channel's articles under a headline carousel.
class NewsClassesViewController : public BaseViewController {
public:
    std::string className() const override { return "NewsClassesViewController"; }

    // (Re)loads the page from its first page; `url` is the list's address up to
    // and including "PageIndex=", to which each request appends its page number.
    void classTableViewRequestWithUrl(const std::string& url);

private:
    std::string url_;
};
