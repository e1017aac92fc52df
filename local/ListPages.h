#pragma once

#include <memory>
#include <vector>

namespace platform {
class FormRequest;
}

// The page requests of a list that loads page by page: a pull-down starts the
// list anew at page 1, a pull-up asks for the next page. Every request carries
// the list's generation and the page it asked for, so that an answer to a list
// that a pull-down has since replaced is dropped; a pull-up made while the
// first page loads waits for it, as a later page that came first would be
// dropped with the list it was added to. A page that brings nothing is asked
// for again by the next pull-up.
//
// The page number belongs to the screen (its `allPage`); the pages keep it.
class ListPages {
public:
    explicit ListPages(int& allPage) : allPage_(allPage) {}
    ~ListPages();
    ListPages(const ListPages&) = delete;
    ListPages& operator=(const ListPages&) = delete;

    // A pull-down: the running requests end unanswered and page 1 is next.
    void restart();
    // A pull-up: whether the next page may be asked for now; else it is asked
    // for once the first page has come (see firstPageCame).
    bool advance();
    // Marks the request with the list's generation and the current page, and keeps it.
    void track(const std::shared_ptr<platform::FormRequest>& request);
    // The request is no longer kept; whether it answers the list as it is now.
    bool takeCurrent(platform::FormRequest& request);
    static bool isFirstPage(const platform::FormRequest& request);
    // The first page has come: whether a pull-up waited for it and must now be made.
    bool firstPageCame();
    // The request brought no page: the next pull-up asks for its page again.
    void stepBack(const platform::FormRequest& request);
    bool running() const { return !requests_.empty(); }

private:
    int& allPage_;
    int generation_ = 0;
    bool loadingFirstPage_ = false;
    bool pullUpWaiting_ = false;
    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
};
