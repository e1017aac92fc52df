#pragma once

#include <memory>
#include <string>

#include "core/ArticlePageScreen.h"
#include "core/BaseViewController.h"

// The article page. For now it holds what its openers hand it.
class NewsDetaViewController : public BaseViewController, public ArticlePageScreen {
public:
    std::string className() const override { return "NewsDetaViewController"; }

    void setNewsListVO(std::shared_ptr<NewsListVO> record) override { newsListVO_ = std::move(record); }
    const std::shared_ptr<NewsListVO>& newsListVO() const override { return newsListVO_; }
    // "PUSH" when the page is presented for a push message.
    void setPushTag(std::string tag) override { pushTag_ = std::move(tag); }
    const std::string& pushTag() const override { return pushTag_; }

private:
    std::shared_ptr<NewsListVO> newsListVO_;
    std::string pushTag_;
};
