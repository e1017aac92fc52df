/*
 * Keeps the page requests of one list, tagged with a generation and a page number. A pull-down
 * calls restart, each request goes through track, and each answer goes through takeCurrent before
 * it is used.
 */
#include "local/ListPages.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"

// Cancelling clears the delegates, so no answer reaches a list that is gone.
ListPages::~ListPages()
{
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
}

void ListPages::restart()
{
    // Answers still tagged with the old generation now fail takeCurrent.
    ++generation_;
    for (const auto& request : requests_)
        request->clearDelegatesAndCancel();
    requests_.clear();
    pullUpWaiting_ = false;
    allPage_ = 1;
    loadingFirstPage_ = true;
}

bool ListPages::advance()
{
    if (loadingFirstPage_) {
        pullUpWaiting_ = true;
        return false;
    }
    ++allPage_;
    return true;
}

void ListPages::track(const std::shared_ptr<platform::FormRequest>& request)
{
    request->tag = generation_;
    request->userInfo = allPage_;
    requests_.push_back(request);
}

bool ListPages::takeCurrent(platform::FormRequest& request)
{
    // The request is dropped whether or not it is current.
    std::erase_if(requests_, [&request](const auto& held) { return held.get() == &request; });
    return request.tag == generation_;
}

bool ListPages::isFirstPage(const platform::FormRequest& request)
{
    return platform::json::intValue(request.userInfo) == 1;
}

bool ListPages::firstPageCame()
{
    loadingFirstPage_ = false;
    return std::exchange(pullUpWaiting_, false);
}

void ListPages::stepBack(const platform::FormRequest& request)
{
    if (isFirstPage(request))
        loadingFirstPage_ = false;
    // A pull-up that waited for a first page that did not come is dropped.
    pullUpWaiting_ = false;
    // Page 1 is never stepped below, so from 3 the next pull-up asks for 3 again.
    if (allPage_ >= 2)
        --allPage_;
}
