#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
class FormRequest;
}

// The base of the app's screens: the white bold title with the back button,
// page reports to the usage-analytics client, the reaction to a reply code
// that is not a success, the answer to the session-ended prompt, and the two
// time texts of the lists.
//
// A screen that wants its requests to end when it leaves the screen adds them
// to requestArray: they are cancelled whenever the screen disappears (also when
// another screen covers it) and when the screen is destroyed, so no reply
// reaches a screen that has gone.
class BaseViewController : public platform::ViewController, public platform::AlertViewDelegate {
public:
    // The tag of the session-ended prompt that a reply code shows.
    static constexpr int kReloginPromptTag = 40000;

    BaseViewController() = default;
    ~BaseViewController() override;
    std::string className() const override { return "BaseViewController"; }

    // The centred title label as the navigation item's title view; with
    // showImage the left button "leftBack" goes back, without it the stack's own
    // back button is hidden.
    void setBackTitle(const std::string& title, bool showImage);
    // The same title with the left button "backHomeImg", for screens that
    // override baseBack to return to the root.
    void setBackRootTitle(const std::string& title, bool showImage);
    // Only the centred title label, leaving the bar's buttons as they are.
    void customTitleView(const std::string& title);
    // Pops the screen from its navigation stack, animated.
    virtual void baseBack();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The name a screen's page begin and end carry to the usage-analytics
    // client: the product name followed by the screen's class name.
    static std::string analyticsPageName(const std::string& className);

    // Reacts to the code of a reply that is not a success, read by its integer
    // value whether the server sent a number or a text: 10000 to 19999 toast the
    // message; 40000 to 49999 show the session-ended prompt with the message and
    // end the session in memory; any other code does nothing.
    void CodeEncipherChoice(const nlohmann::json& code, const std::string& message);
    // The code of a reply envelope (`ReplyCode::of`), once the refusal or the
    // ended session it may bring has been taken as `CodeEncipherChoice` takes it.
    std::optional<long long> takeReplyCode(const nlohmann::json& reply);

    // Answers the session-ended prompt, whatever the alert's tag: a screen that
    // shows other alerts with itself as delegate overrides this.
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;

    // The age of a publication time "yyyy-MM-dd HH:mm:ss" read in the device's
    // time zone: "N分钟前", "半小时前", "N小时前", "12小时前", the month and day
    // within 15 days, else an empty text.
    static std::string intervalSinceNow(const std::string& dateTime);
    // The start of a live report "yyyy-MM-dd HH:mm:ss": "今天 HH:mm" up to the end
    // of today, "明天 HH:mm" during tomorrow, "MM-dd HH:mm" later; an empty text
    // exactly at the end of today or tomorrow, and for a text that is not a time.
    static std::string livePreviewInterval(const std::string& dateTime);

    // The requests that end when the screen leaves; they stay in the list.
    std::vector<std::shared_ptr<platform::FormRequest>> requestArray;

private:
    void setTitleLabel(const std::string& title);
    void setBackButton(const std::string& imageName);
    void cancelRequests();
};
