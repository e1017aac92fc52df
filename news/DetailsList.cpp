/*
 * Builds the editor panel once from two name lists: a header placed after the rows of my channels,
 * one tile per name, and the content size. makeTile ties each tile to the shared section lists,
 * the header and the panel's hooks. The hooks are reached through a weak reference, so tiles never
 * keep the panel alive. itemSelect holds the one tile drawn in the theme colour, and
 * itemRespondFromListBarClickWithItemName moves that colour.
 */
#include "news/DetailsList.h"

#include "core/RQAppDelegate.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

using platform::Color;
using platform::Rect;

namespace {
constexpr double kGrey = 111.0 / 255;

// Gives a static empty list when the index is past the end or the pointer is null, so setListAll
// also works with fewer than two lists.
const std::vector<std::string>& namesAt(const std::vector<std::shared_ptr<std::vector<std::string>>>& lists,
                                        std::size_t index)
{
    static const std::vector<std::string> none;
    return index < lists.size() && lists[index] ? *lists[index] : none;
}
} // namespace

void DetailsList::setListAll(std::vector<std::shared_ptr<std::vector<std::string>>> lists)
{
    listAll_ = std::move(lists);
    const auto& mine = namesAt(listAll_, 0);
    const auto& more = namesAt(listAll_, 1);
    double width = platform::Device::screenSize().width;

    setShowsVerticalScrollIndicator(false);
    setContentInset({0, 0, 20, 0});
    setBackgroundColor(Color::white());

    sectionHeaderView = std::make_shared<platform::View>(
        Rect{0, ListItem::headerTop(mine.size()), width, ListItem::kHeaderHeight});
    sectionHeaderView->setBackgroundColor(Color::white(238.0 / 255));
    auto hint = std::make_shared<platform::Label>(Rect{20, 0, 100, 30});
    hint->setText("点击添加频道");
    hint->setTextColor(Color::white(kGrey));
    hint->setFont(platform::Font::system(14));
    sectionHeaderView->addSubview(hint);
    addSubview(sectionHeaderView);

    for (std::size_t i = 0; i < mine.size(); ++i) {
        auto tile = makeTile(mine[i], ListItem::topSlot(i), true);
        // The first of my channels starts as the current one, in the theme colour.
        if (i == 0) {
            tile->setTitleColor(RQAppDelegate::getChooseColor());
            itemSelect = tile;
        }
    }
    for (std::size_t j = 0; j < more.size(); ++j)
        makeTile(more[j], ListItem::bottomSlot(j, mine.size()), false);

    // Below the header: the rows of more channels (none still takes one row)
    // and 50 points to spare. Taken for the channels as built, this reaches
    // the last tile however the edits share them out: the two grids together
    // never take more rows than they did at the start, plus one, and the
    // spare row and margin cover that one.
    const int moreRows = (static_cast<int>(more.size()) - 1) / 4;
    // With 9 more channels, moreRows is (9 - 1) / 4 = 2, and the rows take 2 * 45 + 45 = 135
    // points, which is three rows of up to four tiles. With none, -1 / 4 truncates to 0.
    setContentSize({width, ListItem::headerTop(mine.size()) + ListItem::kHeaderHeight + 20 + moreRows * 45 + 45 + 50});
}

std::shared_ptr<ListItem> DetailsList::makeTile(const std::string& name, const Rect& frame, bool inTop)
{
    auto tile = std::make_shared<ListItem>(frame);
    // weak_from_this is empty unless a shared_ptr already owns the panel, and then neither hook
    // reaches it; the panel has to be owned before setListAll runs.
    std::weak_ptr<View> weakPanel = weak_from_this();
    if (inTop)
        tile->longpressBlock = [weakPanel] {
            auto panel = std::static_pointer_cast<DetailsList>(weakPanel.lock());
            if (panel && panel->longpressedBlock) {
                // The hook is copied first, so the call still runs if the owner reassigns
                // longpressedBlock while it runs.
                auto block = panel->longpressedBlock;
                block();
            }
        };
    tile->operationBlock = [weakPanel](ChannelOperationCode code, const std::string& item, int position) {
        auto panel = std::static_pointer_cast<DetailsList>(weakPanel.lock());
        if (!panel)
            return;
        if (panel->operationFormItemBlock) {
            auto block = panel->operationFormItemBlock;
            block(code, item, position);
        }
    };
    tile->setItemName(name);
    tile->location = inTop ? 0 : 1;
    // Tiles of one section share one list; locateView names the tile's current list, and topView
    // and bottomView let the tile move itself between them.
    auto section = inTop ? topView : bottomView;
    section->push_back(tile);
    tile->locateView = section;
    tile->topView = topView;
    tile->bottomView = bottomView;
    // The header has to exist before any tile is made, which is why setListAll builds it first.
    tile->hitTextLabel = sectionHeaderView;
    addSubview(tile);
    allItems.push_back(tile);
    return tile;
}

void DetailsList::itemRespondFromListBarClickWithItemName(const std::string& name)
{
    Color theme = RQAppDelegate::getChooseColor();
    // The loop does not stop at a match: with two tiles of one name, the second match greys the
    // first, so the last one ends up coloured.
    for (const auto& tile : allItems) {
        if (tile->itemName() != name)
            continue;
        // itemSelect is null when my channels were empty.
        if (itemSelect)
            itemSelect->setTitleColor(Color::white(kGrey));
        tile->setTitleColor(theme);
        itemSelect = tile;
    }
}
