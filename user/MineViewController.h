#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/device/ImagePickerControllerDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "user/MineTCellDelegate.h"

class ActionSheetView;
class MineTCell;
struct UserInfoVO;

namespace platform {
class FormRequest;
class Hud;
class Image;
class RefreshHeader;
class TableView;
} // namespace platform

// The user centre, the fifth tab: the reader's profile header with the current
// city's weather and four counts, over a menu of eight rows. It is the door to
// every screen of the user centre, the orders and the addresses; the rows and
// buttons that need a session open the login screen without one. Screens of
// other libraries are made by class name, and an entry whose screen is not
// there does nothing.
//
// Each refresh clears the profile and fetches it again with the weather. Only
// the newest profile request and the newest weather request are answered: a
// new one, and a logout, leave the replies of the earlier ones unread.
class MineViewController : public BaseViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public MineTCellDelegate,
                           public platform::ActionSheetDelegate,
                           public platform::ImagePickerControllerDelegate,
                           public platform::ShareUiDelegate {
public:
    // The avatar's file in the documents folder; JPEG bytes despite the name,
    // which the server and older files share.
    static constexpr const char* kAvatarFileName = "avatar.png";
    static constexpr double kHeaderHeight = 215;
    static constexpr double kRowHeight = 50;

    MineViewController();
    ~MineViewController() override;
    std::string className() const override { return "MineViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Table.
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // Header buttons.
    void handleAreaAction(platform::Button& sender) override;
    void handleSettingsAction(platform::Button& sender) override;
    void handleAvatarAction(platform::Button& sender) override;
    void handleFavoritesAction(platform::Button& sender) override;
    void handleOrdersAction(platform::Button& sender) override;
    void handleCommentsAction(platform::Button& sender) override;
    void handleOrangeCoinAction(platform::Button& sender) override;

    // Menu rows 1 to 8.
    void MyCenterAction();
    void myAction();
    void MyActivitieAction();
    void shareAction();
    void addressList();
    void baoliaoAction();
    void pushScanViewController();
    void inviteCodeAction();

    // Profile.
    void pullDownRefresh();
    void headerRereshing();
    void getUserinfoRequest();
    // Blanks the profile (its id, sex and share texts stay) and shows it.
    void updateUi();
    void loginSuccessUpdataUser();
    void logoutSuccessUpdataUser();

    // Weather.
    void getWeather();
    void updateWeathercCityCode();
    void requestWeatherFinished(platform::FormRequest& request);
    // The bundle icon for a weather text: the first word of the weather
    // service's vocabulary found in it, in an order where the heavier weather
    // of a changing forecast wins ("小雨转中雨" shows moderate rain);
    // "sunny_icon" when none is found.
    static std::string getWeatherImage(std::string_view weatherText);

    // A scanned text opens as a web page when it is an http or https address.
    void ScanViewPushAction(const std::string& text);

    // Avatar.
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) override;
    void didFinishPickingMedia(platform::ImagePickerController& picker, const platform::PickedMedia& media) override;
    void didCancel(platform::ImagePickerController& picker) override;
    // Writes the picture upright as JPEG to the documents folder and uploads
    // it; false, and nothing uploaded, when the file could not be written.
    bool saveImage(const std::shared_ptr<platform::Image>& image, const std::string& imageName);
    // The picture with its pixels upright, orientation "up".
    static std::shared_ptr<platform::Image> fixOrientation(const std::shared_ptr<platform::Image>& image);

    // Invitation share.
    void shareWithTitle(int index);
    void didFinishShare(const platform::ShareResponse& response) override;

    // Whether the next good profile reply is reported as a login.
    bool isUserLogin = false;
    // The header cell configured last.
    std::shared_ptr<MineTCell> cell;

    const std::shared_ptr<UserInfoVO>& userInfoVO() const { return userInfoVO_; }
    const std::shared_ptr<platform::TableView>& mineTableView() const { return mineTableView_; }
    const std::string& temperatureStr() const { return temperatureStr_; }
    const std::string& cityName() const { return cityName_; }
    const std::string& wheatherImgStr() const { return wheatherImgStr_; }
    const nlohmann::json& shareDic() const { return *shareDic_; }

private:
    // Pushes the screen of `className` on the tab's stack, handed its data by
    // `prepare` first; nothing when no library has registered it yet.
    std::shared_ptr<platform::ViewController> pushScreen(
        const std::string& className, const std::function<void(platform::ViewController&)>& prepare = {});
    // True when a session exists; otherwise opens the login screen.
    bool loginGate();
    void getUserinfoRequest(bool showProgress);
    void profileFinished(platform::FormRequest& request);
    void profileFailed(platform::FormRequest& request);
    void profileEnded();
    void uploadFinished(platform::FormRequest& request);
    void uploadFailed(platform::FormRequest& request);
    void hideProgress();
    void openPicker(int source);

    std::shared_ptr<platform::TableView> mineTableView_;
    std::shared_ptr<platform::RefreshHeader> refreshHeader_;
    std::vector<std::string> mineImgArr_;
    std::vector<std::string> mineTitArr_;
    std::shared_ptr<UserInfoVO> userInfoVO_;
    std::string temperatureStr_;
    std::string cityName_;
    std::string wheatherImgStr_;
    std::shared_ptr<platform::Hud> weakProgressHUD_;
    // The avatar the reader picked last, shown until the server's copy arrives.
    std::shared_ptr<platform::Image> pickedAvatar_;
    std::shared_ptr<ActionSheetView> shareView_;
    std::shared_ptr<nlohmann::json> shareDic_;
    std::shared_ptr<platform::FormRequest> profileRequest_;
    std::shared_ptr<platform::FormRequest> weatherRequest_;
    std::shared_ptr<platform::FormRequest> uploadRequest_;
    std::vector<platform::ObserverToken> observers_;
};
