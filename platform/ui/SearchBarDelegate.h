/*
 * Calls a search bar makes to its delegate: a question before editing begins, before it ends and
 * before each text change, where false stops that step, and a notice after each. By default, every
 * question answers true and every notice does nothing.
 */
#pragma once

#include <string>

#include "platform/graphics/TextRange.h"

namespace platform {

class SearchBar;

// Asked and told about a search bar. Empty default bodies; questions answer true.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar& bar) { (void)bar; return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar& bar) { (void)bar; }
    virtual bool searchBarShouldEndEditing(SearchBar& bar) { (void)bar; return true; }
    virtual void searchBarTextDidEndEditing(SearchBar& bar) { (void)bar; }
    // Given the range being replaced and its new text; false leaves the text unchanged.
    virtual bool shouldChangeTextInRange(SearchBar& bar, TextRange range, const std::string& replacement)
    {
        (void)bar;
        (void)range;
        (void)replacement;
        return true;
    }
    virtual void textDidChange(SearchBar& bar, const std::string& text)
    {
        (void)bar;
        (void)text;
    }
    // The keyboard's search key.
    virtual void searchBarSearchButtonClicked(SearchBar& bar) { (void)bar; }
    // Sent from a touch up inside the bar's cancel button.
    virtual void searchBarCancelButtonClicked(SearchBar& bar) { (void)bar; }
};

} // namespace platform
