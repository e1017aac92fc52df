#pragma once

// The owner of the article page's toolbar (NewsDetailsView), told of its six buttons.
class NewsDetailsDelegate {
public:
    virtual ~NewsDetailsDelegate() = default;
    virtual void backAction() = 0;
    virtual void fontSizeAction() = 0;
    virtual void commDetailAction() = 0;
    virtual void thumbUpAction() = 0;
    virtual void collectionAction() = 0;
    virtual void shareAction() = 0;
};
