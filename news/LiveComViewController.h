#pragma once

#include <memory>
#include <string>

#include "core/ArticleRecordScreen.h"
#include "core/BaseViewController.h"

// The live report page of a live item. For now it holds the item its opener hands it.
class LiveComViewController : public BaseViewController, public ArticleRecordScreen {
public:
    std::string className() const override { return "LiveComViewController"; }

    void setNewsListVO(std::shared_ptr<NewsListVO> record) override { newsListVO_ = std::move(record); }
    const std::shared_ptr<NewsListVO>& newsListVO() const override { return newsListVO_; }

private:
    std::shared_ptr<NewsListVO> newsListVO_;
};
