#pragma once

#include <string>

#include "core/ActivityPageScreen.h"

// The vote page of an activity as the news lists open it: besides the
// activity, the tag of its opener and the opening screen's code.
class VotePageScreen : public ActivityPageScreen {
public:
    virtual void setPUSHTag(std::string tag) = 0;
    virtual void setPreviousInterface(unsigned code) = 0;
};
