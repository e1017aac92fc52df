#pragma once

#include <memory>
#include <string>

#include "core/ActivityPageScreen.h"
#include "core/BaseViewController.h"
#include "local/FoundActiveVO.h"

// The sign-up page of an activity: the activity's server page between native
// bars. The opener sets the activity before pushing it; its id names the
// page's favourite, like, comment and share, its title, description and
// picture are shared.
class FoundSignUpViewController : public BaseViewController, public ActivityPageScreen {
public:
    std::string className() const override { return "FoundSignUpViewController"; }

    void setFoundActiveVO(std::shared_ptr<FoundActiveVO> activity) { foundActiveVO_ = std::move(activity); }
    const std::shared_ptr<FoundActiveVO>& foundActiveVO() const { return foundActiveVO_; }
    // A new activity record of these texts, for openers outside this library.
    void setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                     const std::string& title, const std::string& description) override;

    // Pushes a login screen without a tag, animated (like or favourite without a session).
    void loginAction();
    // Pops the page, animated.
    void backAction();

private:
    std::shared_ptr<FoundActiveVO> foundActiveVO_;
};
