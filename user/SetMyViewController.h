#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/BaseViewController.h"
#include "news/ReplyDelegate.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "user/SetUserInfoDelegate.h"
#include "user/modNameViewDelegate.h"

struct ParseResultBean;
struct UserInfoVO;
class ModNameView;
class PassWordView;

namespace platform {
class FormRequest;
class Hud;
class StringPicker;
class TableView;
} // namespace platform

// The settings screen of a signed-in reader: nickname and sex sent to the
// account server, the password dialog, the share accounts, feedback, the size
// and emptying of the picture caches, the picture-download saver, about, and
// the log-out that ends the session of the whole app.
//
// It shows and changes the very profile record that the user centre holds, so
// the user centre's header shows a change the next time it is drawn.
class SetMyViewController : public BaseViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate,
                            public modNameViewDelegate,
                            public SetUserInfoDelegate,
                            public ReplyDelegate,
                            public platform::ActionSheetDelegate {
public:
    // The tag of the question before the caches are emptied.
    static constexpr int kClearCacheSheetTag = 100;

    ~SetMyViewController() override;
    std::string className() const override { return "SetMyViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The nickname dialog's answer.
    void didSuggestWithContent(const std::string& content) override;
    // Sends one profile change: the tag "Name" sends the text as the nickname,
    // "Gender" sends "男" as "1" and anything else as "0".
    void modValue(const std::string& value, const std::string& tag);
    // The feedback panel's send button.
    void replyBackAction(platform::Button& sendButton) override;
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) override;
    // Switches the picture-download saver: "downloadPictureFlg" becomes "open"
    // or "close".
    void loadImgAction() override;
    // Ends the session for good: the session in memory, the stored token, user
    // name, automatic-login switch and password go; "logoutSuccessUpdataUser"
    // is posted; the web-shop user cache returns to the placeholder user and
    // the web shop logs out; then in login-first mode a login screen becomes
    // the window's root, otherwise this screen goes back.
    void logOutAction() override;

    // The size of the picture downloader's disk cache as the cache row shows
    // it ("%.2fM"); nothing when the cache has no folder.
    static std::optional<std::string> imageCacheSizeText();

    // The profile record the user centre hands over.
    std::shared_ptr<UserInfoVO> userInfoVO;

    std::shared_ptr<platform::TableView> setTableView;
    std::shared_ptr<platform::StringPicker> pickview;
    std::shared_ptr<platform::Hud> weakProgressHUD;
    std::shared_ptr<ModNameView> modNameView;
    std::shared_ptr<PassWordView> passWordView;
    bool isImgTag = false;
    // The cache row, remembered when it is tapped.
    std::optional<platform::IndexPath> cacheIndexPath;

private:
    void attachDialogs();
    void removePicker();
    void showSexPicker();
    void askToClearCache();
    void clearCaches();
    void hideProgress();
    void closeNameDialog();
    void profileUpdated(const ParseResultBean& reply, const std::string& tag);
    void requestFeedbackFinished(platform::FormRequest& request);
    void requestFeedbackFailed(platform::FormRequest& request);
};
