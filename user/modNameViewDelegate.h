#pragma once

#include <string>

// The owner of the nickname dialog: told the nickname the reader confirmed.
class modNameViewDelegate {
public:
    virtual ~modNameViewDelegate() = default;
    virtual void didSuggestWithContent(const std::string& content) = 0;
};
