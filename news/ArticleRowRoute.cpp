/*
 * Picks the screen for a tapped article row by testing the record's codes in a fixed order.
 * Screens are made by class name through ScreenFactory and, when they have the expected type,
 * filled from the record.
 */
#include "news/ArticleRowRoute.h"

#include "core/ArticleRecordScreen.h"
#include "core/ContentTypeValue.h"
#include "core/ScreenFactory.h"
#include "core/VotePageScreen.h"
#include "news/NewsMediaTypeCode.h"
#include "news/NewsTypeCode.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"

namespace {

int code(const std::string& text)
{
    // The code text is wrapped as JSON and read by the shared integer reader, so it can be
    // compared with the numeric code constants.
    return platform::json::intValue(nlohmann::json(text));
}

} // namespace

std::shared_ptr<platform::ViewController> ArticleRowRoute::screenFor(const std::shared_ptr<NewsListVO>& record,
                                                                     unsigned voteOpener, const TopicList& topicList)
{
    // The vote test runs first, so a vote item is never routed by its media type.
    if (code(record->newsTypeValue) == ContentTypeValue::NewsListVote) {
        auto screen = ScreenFactory::make("FoundVoteViewController");
        // When the factory gives back a screen that is not a VotePageScreen, it is returned
        // without the activity's data.
        if (auto vote = std::dynamic_pointer_cast<VotePageScreen>(screen)) {
            vote->setActivity(record->newsUrl, record->newsID, record->newsImgSrcUrl, record->newsTitle,
                              record->newsDescription);
            vote->setPUSHTag("NEWS");
            vote->setPreviousInterface(voteOpener);
        }
        return screen;
    }
    // newsType is the media type for records built by ArticleReadLink::read.
    if (code(record->newsType) == NewsTypeCode::SpecialTopic)
        return topicList(*record);
    if (code(record->newsMediaType) == NewsMediaTypeCode::LiveReport) {
        auto screen = ScreenFactory::make("LiveComViewController");
        if (auto live = std::dynamic_pointer_cast<ArticleRecordScreen>(screen))
            live->setNewsListVO(record);
        return screen;
    }
    // Any record matching none of the tests opens the article page.
    return articleScreen(record);
}

std::shared_ptr<platform::ViewController> ArticleRowRoute::articleScreen(const std::shared_ptr<NewsListVO>& record)
{
    auto screen = ScreenFactory::make("NewsDetaViewController");
    if (auto article = std::dynamic_pointer_cast<ArticleRecordScreen>(screen))
        article->setNewsListVO(record);
    return screen;
}
