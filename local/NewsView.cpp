/*
 * Builds the recommended-news block once, at creation. initWithFrame stores the records, and
 * layOut adds the header, the "more" button and one tile per record. A tile's tap goes to
 * getNewsDetails, which finds the record from the tile's tag. The "more" tap goes to getMoreData.
 * Both pass their action on to the delegate only if it still exists.
 */
#include "local/NewsView.h"

#include "core/CellParts.h"
#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "local/FoundBlockParts.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<NewsView> NewsView::initWithFrame(const platform::Rect& frame,
                                                  const std::vector<std::shared_ptr<NewsListVO>>& records)
{
    auto block = std::make_shared<NewsView>(frame);
    block->listDataArray_ = records;
    block->layOut();
    return block;
}

void NewsView::layOut()
{
    const double width = frame().width;
    auto content = std::make_shared<platform::View>(platform::Rect{0, 0, width, frame().height});
    addSubview(content);
    FoundBlockParts::addHeader(*content, "推荐新闻");

    // The 28-by-15 "more" button keeps 10 points from the right edge: x 282 on a 320-point block.
    auto more = std::make_shared<platform::Button>(platform::Rect{width - 10 - 28, 10, 28, 15});
    more->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named("moreImg"), RQAppDelegate::getChooseColor()));
    more->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(this, &NewsView::getMoreData));
    content->addSubview(more);

    for (std::size_t i = 0; i < listDataArray_.size(); ++i) {
        const NewsListVO& record = *listDataArray_[i];
        // The tile reaches down to the foot of its two-line title, so that a
        // tap anywhere on the title opens the article.
        auto tile = std::make_shared<platform::Button>(platform::Rect{10 + 103 * static_cast<double>(i), 35, 94, 110});
        // The tag is 100 plus the record's index, which getNewsDetails turns back into an index.
        tile->setTag(kFirstTileTag + static_cast<int>(i));
        tile->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(this, &NewsView::getNewsDetails));
        auto picture = std::make_shared<platform::ImageView>(platform::Rect{0, 0, 94, 75});
        FoundBlockParts::loadPicture(picture, record.newsImgSrcUrl);
        tile->addSubview(picture);
        CellParts::addLabel(*tile, {0, 80, 94, 30}, 12, FoundBlockParts::grey(150), 0)->setText(record.newsTitle);
        content->addSubview(tile);
    }
}

void NewsView::getNewsDetails(const platform::Control& tile)
{
    const int index = tile.tag() - kFirstTileTag;
    // A tag outside the records' range does nothing.
    if (index < 0 || index >= static_cast<int>(listDataArray_.size()))
        return;
    auto record = listDataArray_[static_cast<std::size_t>(index)];
    // The delegate is held weakly, so a tap after it is gone is dropped.
    if (auto target = delegate())
        target->foundNewsDetailActions(record);
}

void NewsView::getMoreData()
{
    if (auto target = delegate())
        target->foundNewsMoreDataActions();
}
