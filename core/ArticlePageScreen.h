#pragma once

#include <string>

#include "core/ArticleRecordScreen.h"

// The article page as its openers see it: the record and the push tag ("PUSH"
// when the page is presented for a push message, else unset).
class ArticlePageScreen : public ArticleRecordScreen {
public:
    virtual void setPushTag(std::string tag) = 0;
    virtual const std::string& pushTag() const = 0;
};
