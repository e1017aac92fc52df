#pragma once

#include <memory>
#include <string>

#include "core/ActivityPageScreen.h"
#include "local/FoundActivePage.h"
#include "news/ReplyDelegate.h"
#include "news/ScreenRequests.h"

namespace platform {
class Button;
class FormRequest;
class View;
} // namespace platform

// The sign-up page of an activity: the activity's server page between the
// top bar (back, share, like) and a bottom bar with a comment field, a
// favourite button and the sign-up button, which opens the vote server's
// sign-up form. The page takes over every link the reader taps: the session
// checks and the comment list, the map of the venue, and any other page in a
// web screen of its own. The opener sets the activity before pushing it.
class FoundSignUpViewController : public FoundActivePage, public ActivityPageScreen, public ReplyDelegate {
public:
    static constexpr double kBottomBarHeight = 100;

    std::string className() const override { return "FoundSignUpViewController"; }

    void setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                     const std::string& title, const std::string& description) override
    {
        FoundActivePage::setActivity(url, id, imageUrl, title, description);
    }

    // The sign-up form's address for the session's reader: each value escaped
    // as one query value.
    static std::string signUpAddress(const FoundActiveVO& activity);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;

    // The bottom bar: the comment panel, a favourite, the sign-up form; each
    // opens the login screen without a session.
    void CommentsAction();
    void collectionAction();
    void signUpAction();
    void replyBackAction(platform::Button& sendButton) override;

    const std::shared_ptr<platform::View>& bottomView() const { return bottomView_; }

private:
    void showMap(const std::string& link);
    void requestPostNewsRecommentFinished(platform::FormRequest& request);
    void requestPostNewsRecommentFailed(platform::FormRequest& request);

    std::shared_ptr<platform::View> bottomView_;
    ScreenRequests requests_;
};
