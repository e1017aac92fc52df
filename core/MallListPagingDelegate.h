#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

// What a paged mall list tells the screen that shows it (see MallListPaging).
class MallListPagingDelegate {
public:
    virtual ~MallListPagingDelegate() = default;

    // The address of a page, from 1.
    virtual std::string requestUrlForPage(int page) = 0;
    // A reply to the request of page `page` (null when the body is not JSON):
    // page 1 replaces the screen's lists, a later page adds to them. Answers how
    // many entries the reply's list held.
    virtual std::size_t parserDataWithDictionary(const nlohmann::json& reply, int page) = 0;
    // The request of page `page` is about to start.
    virtual void requestWillStart(int page) { (void)page; }
    // A pull-down is about to ask for page 1 again.
    virtual void willRefresh() {}
    // A request failed (no connection, time-out).
    virtual void requestFailed() {}
    // The refresh indicator has just ended: the list shows its records again.
    virtual void refreshDidEnd() {}
};
