#pragma once

#include <string>

// The page of one activity of the vote and activity server (its vote page or
// its sign-up page) as the news library opens it, by class name through
// ScreenFactory, without linking to the library that holds the page.
class ActivityPageScreen {
public:
    virtual ~ActivityPageScreen() = default;

    // The activity the page shows: its page address, id, picture, title and summary.
    virtual void setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                             const std::string& title, const std::string& description) = 0;
};
