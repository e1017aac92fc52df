#pragma once

#include <memory>

#include "core/NewsListVO.h"

// A screen that shows one article record. Screens of the news library that
// other libraries (and the core) open by class name through ScreenFactory
// implement it, so an opener can hand over the record without linking to the
// screen's class: make the screen, cast it to this interface, set the record,
// then show it.
class ArticleRecordScreen {
public:
    virtual ~ArticleRecordScreen() = default;

    virtual void setNewsListVO(std::shared_ptr<NewsListVO> record) = 0;
    virtual const std::shared_ptr<NewsListVO>& newsListVO() const = 0;
};
