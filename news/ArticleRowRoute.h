#pragma once

#include <functional>
#include <memory>

#include "core/NewsListVO.h"

namespace platform {
class ViewController;
}

// Where a tapped article row leads, the first rule that holds winning: a vote
// item opens the activity's vote page, a special topic its topic list, a live
// item the live page, anything else the article page. The news lists and the
// government window route their rows this way.
class ArticleRowRoute {
public:
    using TopicList = std::function<std::shared_ptr<platform::ViewController>(const NewsListVO&)>;

    // The screen to push for the row; `voteOpener` is the opening screen's code
    // that the vote page is given, `topicList` makes a special topic's list.
    static std::shared_ptr<platform::ViewController> screenFor(const std::shared_ptr<NewsListVO>& record,
                                                               unsigned voteOpener, const TopicList& topicList);
    // The article page of the record.
    static std::shared_ptr<platform::ViewController> articleScreen(const std::shared_ptr<NewsListVO>& record);
};
