#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "news/NewsListViewController.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A pushed or embedded paged article list. Its tag, set before the view loads,
// picks the mode: "FoundView" recommended news (no carousel), a tag containing
// "ProjectView" a special topic (the topic's banner above the rows, the title
// after the tag's last "=" on the back button), anything else a plain list
// under a headline carousel.
class NewsDefaultViewController : public NewsListViewController {
public:
    std::string className() const override { return "NewsDefaultViewController"; }

    // The pushed list of a special topic: its banner above the rows and its
    // title on the back button.
    static std::shared_ptr<NewsDefaultViewController> topicList(const NewsListVO& record);

    // Builds the screen for its mode and loads the first page.
    void viewDidLoad() override;

    // The list's address up to and including "PageIndex=".
    void setStrUrl(std::string url) { strUrl_ = std::move(url); }
    const std::string& strUrl() const { return strUrl_; }
    void setPushTag(std::string tag) { pushTag_ = std::move(tag); }
    const std::string& pushTag() const { return pushTag_; }

    const std::shared_ptr<platform::TableView>& newsDefaultTableView() const { return newsDefaultTableView_; }
    // The topic banner, its picture and its caption (topic mode only).
    const std::shared_ptr<platform::View>& ProjectView() const { return ProjectView_; }
    const std::shared_ptr<platform::ImageView>& ProjectImgView() const { return ProjectImgView_; }
    const std::shared_ptr<platform::Label>& ProjectLab() const { return ProjectLab_; }

protected:
    std::shared_ptr<platform::TableView> listTableView() const override { return newsDefaultTableView_; }
    void showFirstPageHeader(std::string_view reply) override;
    std::shared_ptr<platform::ViewController> topicListScreen(const NewsListVO& record) const override;

private:
    bool isTopic() const;
    bool isRecommended() const;
    void buildTopicBanner();

    std::string strUrl_;
    std::string pushTag_;
    std::shared_ptr<platform::TableView> newsDefaultTableView_;
    std::shared_ptr<platform::View> ProjectView_;
    std::shared_ptr<platform::ImageView> ProjectImgView_;
    std::shared_ptr<platform::Label> ProjectLab_;
};
