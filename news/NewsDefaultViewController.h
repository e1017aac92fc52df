#pragma once

#include <string>

#include "core/BaseViewController.h"

// A pushed or embedded paged article list; its tag picks the mode: "FoundView"
// recommended news, a tag containing "ProjectView" a special topic, anything
// else a plain list.
class NewsDefaultViewController : public BaseViewController {
public:
    std::string className() const override { return "NewsDefaultViewController"; }

    // Both are set before the view loads: the list's address up to and including
    // "PageIndex=", and the mode tag.
    void setStrUrl(std::string url) { strUrl_ = std::move(url); }
    const std::string& strUrl() const { return strUrl_; }
    void setPushTag(std::string tag) { pushTag_ = std::move(tag); }
    const std::string& pushTag() const { return pushTag_; }

private:
    std::string strUrl_;
    std::string pushTag_;
};
