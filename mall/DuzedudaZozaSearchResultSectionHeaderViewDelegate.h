#pragma once

namespace platform {
class Button;
class SearchBar;
} // namespace platform

// The search results' answer to its header: a tap on the search field and on
// the category and order buttons.
class DuzedudaZozaSearchResultSectionHeaderViewDelegate {
public:
    virtual ~DuzedudaZozaSearchResultSectionHeaderViewDelegate() = default;
    virtual void handleSearchBarAndWillBegainEditing(platform::SearchBar& searchBar) = 0;
    virtual void handleLeftAction(platform::Button& button) = 0;
    virtual void handleRightAction(platform::Button& button) = 0;
};
