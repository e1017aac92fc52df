#pragma once

#include <string>

// The page of one activity of the vote and activity server as the news lists
// open it, by class name through ScreenFactory, without linking to the
// library that holds the page.
class ActivityPageScreen {
public:
    virtual ~ActivityPageScreen() = default;

    // The activity the page shows: its page address, id, picture, title and summary.
    virtual void setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                             const std::string& title, const std::string& description) = 0;
    virtual void setPUSHTag(std::string tag) = 0;
    virtual void setPreviousInterface(unsigned code) = 0;
};
