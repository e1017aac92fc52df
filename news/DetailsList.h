#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "news/ListItem.h"
#include "platform/ui/ScrollView.h"

// The channel editor's panel: a grid of tiles for my channels above a header
// ("点击添加频道") and a grid of more channels below it. It slides down over
// the news pages; its owner places and wires it. Every change a tile makes
// goes on at once through operationFormItemBlock, so the channel bar follows
// each step; nothing is stored. The content size is set once, when the panel
// is built, and edits leave it (and so where the reader has scrolled) alone.
class DetailsList : public platform::ScrollView {
public:
    using ScrollView::ScrollView;
    std::string className() const override { return "DetailsList"; }

    // The names of my channels and of more channels, in this order; builds the
    // panel (once, right after it is made). A missing list counts as empty.
    void setListAll(std::vector<std::shared_ptr<std::vector<std::string>>> lists);
    const std::vector<std::shared_ptr<std::vector<std::string>>>& listAll() const { return listAll_; }

    // Marks the tile of `name` as the current channel (the owner calls it on
    // every selection in the channel bar).
    void itemRespondFromListBarClickWithItemName(const std::string& name);

    std::shared_ptr<ListItems> topView = std::make_shared<ListItems>();
    std::shared_ptr<ListItems> bottomView = std::make_shared<ListItems>();
    // Every tile in build order; edits do not reorder it.
    ListItems allItems;
    std::shared_ptr<platform::View> sectionHeaderView;
    std::shared_ptr<ListItem> itemSelect;
    // Run when a tile of my channels is long-pressed in normal mode.
    std::function<void()> longpressedBlock;
    // Receives every change of the tiles.
    ListItem::OperationBlock operationFormItemBlock;

private:
    std::shared_ptr<ListItem> makeTile(const std::string& name, const platform::Rect& frame, bool inTop);

    std::vector<std::shared_ptr<std::vector<std::string>>> listAll_;
};
