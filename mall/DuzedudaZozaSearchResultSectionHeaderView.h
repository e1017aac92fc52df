#pragma once

#include <memory>
#include <string>

#include "mall/DuzedudaZozaSearchResultSectionHeaderViewDelegate.h"
#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/SearchBarDelegate.h"

namespace platform {
class Button;
class Image;
class SearchBar;
} // namespace platform

// The header of the search results, 76 points high, made from its layout
// "DuzedudaZozaSearchResultSectionHeaderView": the search field over the
// category button (left) and the order button (right), each with its arrow to
// the right of its title.
class DuzedudaZozaSearchResultSectionHeaderView : public platform::CollectionReusableView,
                                                  public platform::SearchBarDelegate {
public:
    static constexpr const char* kLayoutName = "DuzedudaZozaSearchResultSectionHeaderView";
    static constexpr double kHeight = 76;

    using platform::CollectionReusableView::CollectionReusableView;
    std::string className() const override { return "DuzedudaZozaSearchResultSectionHeaderView"; }

    static std::shared_ptr<DuzedudaZozaSearchResultSectionHeaderView> loadFromLayout();
    // The bundle arrow `name` ("arrow_normal", "arrow_highlighted") as a
    // template, so that it is drawn in its button's tint beside the title.
    static std::shared_ptr<platform::Image> arrowImage(const std::string& name);
    void awakeFromNib() override;

    void setDelegate(std::weak_ptr<DuzedudaZozaSearchResultSectionHeaderViewDelegate> delegate)
    {
        delegate_ = std::move(delegate);
    }
    void handleLeftButtonAction(platform::Button& button);
    void handleRightButtonAction(platform::Button& button);
    void searchBarTextDidBeginEditing(platform::SearchBar& bar) override;

    std::shared_ptr<platform::SearchBar> mySearchBar;
    std::shared_ptr<platform::Button> leftButton;
    std::shared_ptr<platform::Button> rightButton;

private:
    std::weak_ptr<DuzedudaZozaSearchResultSectionHeaderViewDelegate> delegate_;
};
