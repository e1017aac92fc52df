#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "news/ChannelOperationCode.h"
#include "platform/ui/ScrollView.h"

namespace platform {
class Button;
}

// The horizontally scrolling bar of channel titles under the navigation bar,
// with a rounded slider in the theme colour behind the selected title. The bar
// knows only titles and positions: it reports a selection through its click
// hook and the "updateNewsDataAction" notification, and its owner moves its
// pager. The news home and the service list both use it; the channel editor
// changes it through operationFromBlock().
//
// Whenever the bar holds titles, exactly one of them is selected.
class ListBar : public platform::ScrollView {
public:
    // Posted on each change of the selection while the click hook is set,
    // before the hook runs. Its object is a ListBar::Selection.
    static constexpr const char* kSelectionNotification = "updateNewsDataAction";

    // What "updateNewsDataAction" carries: the bar that posted it, so that an
    // owner acts only on its own bar's selections (several screens use a bar),
    // and the new position as decimal text.
    struct Selection {
        std::weak_ptr<ListBar> bar;
        std::string position;
    };

    using ItemClickBlock = std::function<void(const std::string& title, int position)>;

    using ScrollView::ScrollView;
    std::string className() const override { return "ListBar"; }

    // Stores the list and, on the first call only, builds the bar from it. The
    // bar keeps this very list and changes it in place, so the owner's list
    // follows every edit. An empty list builds an empty bar.
    void setVisibleItemList(std::shared_ptr<std::vector<std::string>> list);
    const std::shared_ptr<std::vector<std::string>>& visibleItemList() const { return visibleItemList_; }

    // Appends one button (the title must already be in the list).
    void makeItemWithTitle(const std::string& title);
    // The selection, also the buttons' tap action.
    void ItemButtonAction(const std::shared_ptr<platform::Button>& button);
    // Selects the button at `index` as a tap would; the owner's pager calls it
    // when it comes to rest. A position with no button is ignored.
    void itemClickByScrollerWithIndex(int index);

    // The bounding rectangle of `text` in the system font of `fontSize`, on one
    // unlimited line and at most the bar's height.
    platform::Rect calculateSizeWithFont(int fontSize, const std::string& text) const;
    // The position of the first title equal to `title`; 0 when there is none.
    int findIndexOfListsWithTitile(const std::string& title) const;

    // Take out, or move to `index`, the first title equal to `title`; a title
    // the bar does not hold changes nothing. Removing the selected title
    // selects the first remaining one, or none when no title is left.
    void removeItemWithTitle(const std::string& title);
    void switchPositionWithItemName(const std::string& title, int index);
    // Lays the buttons out again from the left, one after the other.
    void resetFrame();

    // The channel editor's one entry into the bar.
    void operationFromBlock(ChannelOperationCode code, const std::string& item, int index);

    const std::vector<std::shared_ptr<platform::Button>>& btnLists() const { return btnLists_; }
    const std::shared_ptr<platform::View>& btnBackView() const { return btnBackView_; }
    const std::shared_ptr<platform::Button>& btnSeclect() const { return btnSeclect_; }
    double maxWidth() const { return maxWidth_; }

    // Run on each change of the selection with the title and position.
    ItemClickBlock listBarItemClickBlock;
    // Run after a title was picked in the channel editor.
    std::function<void()> arrowChange;

    static constexpr double kTitleFontSize = 14;
    static constexpr double kButtonSpacing = 30;
    static constexpr double kFirstButtonX = 20;
    static constexpr double kSliderHeight = 20;

private:
    std::optional<std::size_t> positionOf(const std::string& title) const;
    std::optional<std::size_t> positionOf(const platform::Button& button) const;
    double barHeight() const { return bounds().height; }
    double titleWidth(const std::string& title) const;
    void markSelected(const std::shared_ptr<platform::Button>& button);
    void reportSelection(const platform::Button& button);
    void placeSliderUnder(const platform::Button& button);
    void scrollToShow(const platform::Button& button);

    std::shared_ptr<std::vector<std::string>> visibleItemList_;
    std::vector<std::shared_ptr<platform::Button>> btnLists_;
    std::shared_ptr<platform::View> btnBackView_;
    std::shared_ptr<platform::Button> btnSeclect_;
    double maxWidth_ = 0;
};
