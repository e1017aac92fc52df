/*
 * Builds the discover tab's category grid. initWithFrame stores the categories and lays out a card
 * with a header and one button per record. When there are more than four records, layOut first
 * adds a "more" record at the fourth place. Each tile's tag is 100 plus its index in the stored
 * list, so the tap handler maps the tag back to that same record, the added one included, and
 * hands it to the weakly held delegate. heightForCategories gives the height a caller must reserve
 * for a count, with the added tile counted.
 */
#include "local/FoundClassifyView.h"

#include <algorithm>

#include "core/CellParts.h"
#include "local/FoundBlockParts.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Four tiles to a line. The added tile goes at index 3, the last place of the first line.
constexpr std::size_t kClassifyColumns = 4;
constexpr std::size_t kClassifyMorePlace = 3;
constexpr double kClassifyLineHeight = 75;

} // namespace

std::shared_ptr<FoundClassifyView> FoundClassifyView::initWithFrame(
    const platform::Rect& frame, const std::vector<std::shared_ptr<FoundClassifyVO>>& categories)
{
    auto block = std::make_shared<FoundClassifyView>(frame);
    // The list is kept before layOut because layOut extends it with the added record, and the tap
    // handler indexes into the extended list.
    block->listClassifyArray_ = categories;
    block->layOut();
    return block;
}

double FoundClassifyView::heightForCategories(std::size_t count)
{
    // Four or fewer fit one line and get no added tile.
    if (count <= kClassifyColumns)
        return 100;
    // Counts the added tile, then rounds up to whole lines. For example, 7 categories make 8
    // tiles, (7+1+3)/4 = 2 lines, so the height is 2*75+40 = 190. With 8 categories, 9 tiles need
    // (8+1+3)/4 = 3 lines, so the height is 265.
    const std::size_t lines = (count + 1 + kClassifyColumns - 1) / kClassifyColumns;
    return static_cast<double>(lines) * kClassifyLineHeight + 40;
}

void FoundClassifyView::layOut()
{
    auto card = FoundBlockParts::addCard(*this);
    FoundBlockParts::addHeader(*card, "身边服务");
    // Decided before the append, so it reflects the server's count only.
    const bool withMore = listClassifyArray_.size() > kClassifyColumns;
    if (withMore) {
        auto more = std::make_shared<FoundClassifyVO>();
        more->ClassifyIdx = kMoreName;
        more->ClassifyName = kMoreName;
        more->ClassifyImgUrl = kMoreImage;
        // Appended and turned into its place: the same as an insert there,
        // which GCC 12 at -O2 misreads as writing outside the vector.
        listClassifyArray_.push_back(std::move(more));
        // Moves the appended record to index 3 and shifts the rest right. For example, [a,b,c,d,e]
        // becomes [a,b,c,M,d,e]. Index 3 is in range because there were at least five records
        // before the append.
        std::rotate(listClassifyArray_.begin() + kClassifyMorePlace, listClassifyArray_.end() - 1,
                    listClassifyArray_.end());
    }
    for (std::size_t k = 0; k < listClassifyArray_.size(); ++k) {
        const FoundClassifyVO& category = *listClassifyArray_[k];
        const double column = static_cast<double>(k % kClassifyColumns);
        const double line = static_cast<double>(k / kClassifyColumns);
        auto tile = std::make_shared<platform::Button>(platform::Rect{20 + 77 * column, 35 + 75 * line, 50, 65});
        // The tag is the only link from a tile back to its record.
        tile->setTag(kFirstTileTag + static_cast<int>(k));
        tile->addAction(platform::ControlEvent::TouchUpInside,
                        platform::weakCall(this, &FoundClassifyView::getClassifyDetails));
        // A single line keeps its icons at the tiles' left edge; a grid with
        // the added tile centres them.
        auto icon = std::make_shared<platform::ImageView>(platform::Rect{withMore ? 5.0 : 0.0, 0, 40, 40});
        // The added tile's image is a bundle picture; every other icon is loaded from its address.
        if (withMore && k == kClassifyMorePlace)
            icon->setImage(platform::Image::named(category.ClassifyImgUrl));
        else
            FoundBlockParts::loadPicture(icon, category.ClassifyImgUrl);
        tile->addSubview(icon);
        auto name = CellParts::addLabel(*tile, {0, 50, 50, 15}, 10, FoundBlockParts::grey(150));
        name->setText(category.ClassifyName);
        name->setTextAlignment(platform::TextAlignment::Center);
        card->addSubview(tile);
    }
}

void FoundClassifyView::getClassifyDetails(const platform::Control& tile)
{
    // A tag that maps outside the list is ignored rather than indexed.
    const int index = tile.tag() - kFirstTileTag;
    if (index < 0 || index >= static_cast<int>(listClassifyArray_.size()))
        return;
    auto category = listClassifyArray_[static_cast<std::size_t>(index)];
    // If the delegate has gone, a tap does nothing.
    if (auto target = delegate())
        target->foundClassifyActions(category);
}
