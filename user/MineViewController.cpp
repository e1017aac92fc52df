/*
 * Runs the user centre tab: a table whose row 0 is the MineTCell header and whose rows 1 to 8 are
 * menu rows, each opening a screen, most of them behind loginGate. The header's data comes from
 * two requests started together by the pull-down refresh. The profile is fetched by login token
 * into userInfoVO_, and the weather for the current city code into cityName_, temperatureStr_ and
 * wheatherImgStr_. Each answer reloads the table, and cellForRowAtIndexPath copies these fields
 * into the header. The avatar goes through an action sheet, the picker and saveImage (write,
 * upload), then a quiet profile refresh.
 */
#include "user/MineViewController.h"

#include <any>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "core/ActionSheetView.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/ContentTypeValue.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/ReplyCode.h"
#include "core/ScreenFactory.h"
#include "core/TabRootBar.h"
#include "local/FoundUpViewController.h"
#include "news/NewsWebViewController.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/device/ImagePickerController.h"
#include "platform/device/PickedMedia.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "user/InviteCodeViewController.h"
#include "user/MineTCell.h"
#include "user/MyCenterViewController.h"
#include "user/MyIntegralViewController.h"
#include "user/ScanViewController.h"
#include "user/SetMyViewController.h"
#include "user/UserInfoBO.h"
#include "user/UserInfoVO.h"
#include "user/WeatherInfo.h"

namespace {

// The avatar action sheet's buttons, by the picker source each opens.
constexpr int kMineSourceCamera = static_cast<int>(platform::ImagePickerSource::Camera);
// When a camera exists, the sheet's choose option opens PhotoLibrary (tag 1); without a camera it
// opens SavedPhotosAlbum (tag 2).
constexpr int kMineSourceLibrary = static_cast<int>(platform::ImagePickerSource::PhotoLibrary);
constexpr int kMineSourceAlbum = static_cast<int>(platform::ImagePickerSource::SavedPhotosAlbum);

// The avatar's file is written readable by the app alone, as its other files.
constexpr mode_t kMineAvatarFileMode = 0600;

} // namespace

MineViewController::MineViewController() = default;

MineViewController::~MineViewController()
{
    // Every request still running is detached from this screen and cancelled, so no reply reaches
    // a destroyed controller.
    for (auto* request : {profileRequest_.get(), weatherRequest_.get(), uploadRequest_.get()})
        if (request)
            request->clearDelegatesAndCancel();
}

void MineViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The table asks for its rows as soon as it is placed.
    userInfoVO_ = std::make_shared<UserInfoVO>();
    // The share record starts with the user id at load time and the invitation content type;
    // shareWithTitle refreshes the id before each share.
    shareDic_ = std::make_shared<nlohmann::json>(
        ContentRefDic::make(CommonInstance::instance().userBean.userId, ContentTypeValue::Invitation));
    // The icon and title lists run in parallel: index i is menu row i + 1, and their size sets the
    // row count.
    mineImgArr_ = {"mine_orange",  "mine_task",    "mine_acitivity", "mine_ recommend",
                   "mine_address", "mine_disclose", "mine_sweep",     "mine_inviteCode"};
    mineTitArr_ = {"vu中心", "我的任务", "我的活动", "推荐有礼", "收货地址", "报    料", "扫一扫", "邀请码"};

    const platform::Size screen = platform::Device::screenSize();
    // Full screen width and 50 pt short of the screen's height.
    mineTableView_ = std::make_shared<platform::TableView>(platform::Rect{0, 0, screen.width, screen.height - 50});
    mineTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    mineTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    mineTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(mineTableView_);

    auto& center = platform::NotificationCenter::defaultCenter();
    // Each handler is bound weakly to this screen, and the observer tokens are kept in observers_.
    observers_.push_back(center.addObserver(
        "loginSuccessUpdataUser", platform::weakCall(this, &MineViewController::loginSuccessUpdataUser)));
    observers_.push_back(center.addObserver(
        "logoutSuccessUpdataUser", platform::weakCall(this, &MineViewController::logoutSuccessUpdataUser)));
    observers_.push_back(center.addObserver(
        "updateWeathercCityCode", platform::weakCall(this, &MineViewController::updateWeathercCityCode)));
    observers_.push_back(center.addObserver(
        ScanViewController::kScanViewPush,
        [weak = weak_from_this()](const platform::Notification& notification) {
            // The scan notification carries the scanned text as its object; an object of any other
            // type is ignored.
            const auto* text = std::any_cast<std::string>(&notification.object);
            if (text)
                platform::weakCall(weak, &MineViewController::ScanViewPushAction)(*text);
        }));

    // Starts the first profile and weather load through the refresh header, with no pull needed.
    pullDownRefresh();
}

void MineViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    TabRootBar::willAppear(*this);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, animated);
    // The settings screen writes a new nickname into the record the header
    // shows; the header shows it on the way back, before any new profile.
    if (cell && userInfoVO_)
        cell->showNickname(*userInfoVO_);
}

void MineViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    TabRootBar::didAppear(*this);
}

void MineViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    TabRootBar::willDisappear(*this);
}

// Table

int MineViewController::numberOfRowsInSection(platform::TableView&, int)
{
    // One header plus one row per menu title: 9 rows with the eight titles.
    return 1 + static_cast<int>(mineTitArr_.size());
}

std::shared_ptr<platform::TableViewCell> MineViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                   const platform::IndexPath& indexPath)
{
    const int row = indexPath.row;
    if (row == 0) {
        // Reuses a header cell or builds one. It becomes the screen's `cell` and reports its taps
        // here, then is filled from the current profile, city, weather and any picked avatar.
        auto header = std::dynamic_pointer_cast<MineTCell>(
            tableView.dequeueReusableCell(MineTCell::kHeaderReuseIdentifier));
        if (!header)
            header = MineTCell::loadHeader();
        header->delegate = sharedAs<MineTCellDelegate>();
        cell = header;
        header->setHeader(*userInfoVO_, cityName_, temperatureStr_, wheatherImgStr_, pickedAvatar_);
        return header;
    }
    auto menuRow = std::dynamic_pointer_cast<MineTCell>(tableView.dequeueReusableCell(MineTCell::kReuseIdentifier));
    if (!menuRow)
        menuRow = MineTCell::loadMenuRow();
    // Row r shows title r - 1. A row past the list comes back unfilled.
    const auto index = static_cast<std::size_t>(row - 1);
    if (index < mineTitArr_.size())
        menuRow->setMenuRow(row, mineImgArr_[index], mineTitArr_[index], *userInfoVO_);
    return menuRow;
}

double MineViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    return indexPath.row == 0 ? kHeaderHeight : kRowHeight;
}

void MineViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The row numbers follow the title order given in viewDidLoad; row 0, the header, opens
    // nothing by itself.
    switch (indexPath.row) {
    case 1: MyCenterAction(); break;
    case 2: myAction(); break;
    case 3: MyActivitieAction(); break;
    case 4: shareAction(); break;
    case 5: addressList(); break;
    case 6: baoliaoAction(); break;
    case 7: pushScanViewController(); break;
    case 8: inviteCodeAction(); break;
    default: break;
    }
}

// Opening screens

std::shared_ptr<platform::ViewController> MineViewController::pushScreen(
    const std::string& className, const std::function<void(platform::ViewController&)>& prepare)
{
    // A class name the factory does not know opens nothing and returns nullptr. `prepare` runs on
    // the new screen before it is pushed. Without a navigation stack the screen is made and
    // returned but not shown.
    if (!ScreenFactory::isRegistered(className))
        return nullptr;
    auto screen = ScreenFactory::make(className);
    if (prepare)
        prepare(*screen);
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
    return screen;
}

// Returns true when signed in. Otherwise it pushes the login screen and returns false, so the
// caller stops.
bool MineViewController::loginGate()
{
    if (CommonInstance::instance().isLogin)
        return true;
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<LoginViewController>(), true);
    return false;
}

void MineViewController::MyCenterAction()
{
    if (!loginGate())
        return;
    pushScreen("MyCenterViewController", [this](platform::ViewController& screen) {
        if (auto* centre = dynamic_cast<MyCenterViewController*>(&screen)) {
            centre->integralStr = userInfoVO_->IntegralCount;
            centre->userIdx = userInfoVO_->userIDX;
        }
    });
}

void MineViewController::myAction()
{
    if (!loginGate())
        return;
    // No page for a user id that is not a number, which could change its address.
    auto page = MyCenterViewController::coinDetailsPage(userInfoVO_->userIDX, "day", "我的任务");
    auto stack = navigationController();
    if (page && stack)
        stack->pushViewController(page, true);
}

void MineViewController::MyActivitieAction()
{
    if (loginGate())
        pushScreen("MyActivitieViewController");
}

void MineViewController::addressList()
{
    pushScreen("AddressesListTViewController");
}

void MineViewController::baoliaoAction()
{
    pushScreen("BaoliaoViewController");
}

void MineViewController::pushScanViewController()
{
    // Shown modally rather than pushed; its result comes back through the kScanViewPush
    // notification to ScanViewPushAction.
    presentViewController(std::make_shared<ScanViewController>(), true);
}

void MineViewController::inviteCodeAction()
{
    if (!loginGate())
        return;
    auto invite = std::make_shared<InviteCodeViewController>();
    invite->setStrTag(InviteCodeViewController::kFromUserCentre);
    if (auto stack = navigationController())
        stack->pushViewController(invite, true);
}

void MineViewController::handleAreaAction(platform::Button&)
{
    pushScreen("CityViewController");
}

void MineViewController::handleSettingsAction(platform::Button&)
{
    if (!loginGate())
        return;
    // The settings screen changes the very record the header shows.
    pushScreen("SetMyViewController", [this](platform::ViewController& screen) {
        if (auto* settings = dynamic_cast<SetMyViewController*>(&screen))
            settings->userInfoVO = userInfoVO_;
    });
}

void MineViewController::handleFavoritesAction(platform::Button&)
{
    if (loginGate())
        pushScreen("MyCollectViewController");
}

void MineViewController::handleOrdersAction(platform::Button&)
{
    if (loginGate())
        pushScreen("OrdersClassifyTViewController");
}

void MineViewController::handleCommentsAction(platform::Button&)
{
    if (loginGate())
        pushScreen("MyComViewController");
}

void MineViewController::handleOrangeCoinAction(platform::Button&)
{
    if (!loginGate())
        return;
    // The coin screen gets the user index and the coin count from the current profile.
    pushScreen("MyIntegralViewController", [this](platform::ViewController& screen) {
        if (auto* coins = dynamic_cast<MyIntegralViewController*>(&screen)) {
            coins->userIdx = userInfoVO_->userIDX;
            coins->integralStr = userInfoVO_->IntegralCount;
        }
    });
}

void MineViewController::ScanViewPushAction(const std::string& text)
{
    // A code can hold any text, and any text opens as a page's address: the page
    // adds the session only on the outlet's own hosts, and its web view loads
    // nothing that is not a web address (the page then stays empty).
    auto page = std::make_shared<NewsWebViewController>();
    page->newsWebUrl = text;
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
}

// Profile

void MineViewController::pullDownRefresh()
{
    // Marks this load as a sign-in, so the first profile reply reports the user to analytics.
    isUserLogin = true;
    // headerRereshing, which starts both loads, is handed to the refresh header as its action, and
    // beginRefreshing sets it going.
    refreshHeader_ =
        platform::RefreshHeader::attach(*mineTableView_, platform::weakCall(this, &MineViewController::headerRereshing));
    refreshHeader_->beginRefreshing();
}

void MineViewController::headerRereshing()
{
    // The weather and the profile load side by side, but only the profile's end closes the refresh
    // header.
    getWeather();
    getUserinfoRequest();
}

void MineViewController::updateUi()
{
    // Clears the shown profile in place: the texts are emptied and the counts set to "0", while
    // userIDX and the share title and description stay. Any screen holding the same record sees
    // the change.
    auto& info = *userInfoVO_;
    for (std::string* text : {&info.userName, &info.userEmail, &info.userPhone, &info.userAddr, &info.userRealName,
                              &info.InviteCode, &info.userImgUrl, &info.userShareUrl})
        text->clear();
    for (std::string* count : {&info.CommentCount, &info.OrderCount, &info.CollectCount, &info.IntegralCount})
        *count = "0";
    if (mineTableView_)
        mineTableView_->reloadData();
}

void MineViewController::getUserinfoRequest()
{
    // This parameterless form shows the progress message.
    getUserinfoRequest(true);
}

void MineViewController::getUserinfoRequest(bool showProgress)
{
    // Only the newest request is answered: the header shows one reader's profile.
    if (profileRequest_)
        profileRequest_->clearDelegatesAndCancel();
    // The header is emptied before the new answer comes, so a failed fetch leaves it blank rather
    // than showing the previous reader.
    profileRequest_.reset();
    updateUi();
    hideProgress();
    // Without a session there is no profile to fetch, and the server's answer
    // to an empty token would tell a reader who never signed in that the
    // session has ended.
    const std::string& token = CommonInstance::instance().userBean.loginToken;
    if (token.empty()) {
        profileEnded();
        return;
    }
    if (showProgress)
        weakProgressHUD_ = MessageTool::showProcessMessage("努力加载中...");
    // The token is sent as a form field of a GET to the User/GetUserinfoByToken path under the
    // CmsApiBaseUrl setting.
    profileRequest_ = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + "User/GetUserinfoByToken",
        {{"Token", token}});
    profileRequest_->setRequestMethod("GET");
    // Replies arrive only through onFinished and onFailed, both bound weakly to this screen.
    profileRequest_->setDelegate(weak_from_this());
    profileRequest_->onFinished = platform::weakCall(this, &MineViewController::profileFinished);
    profileRequest_->onFailed = platform::weakCall(this, &MineViewController::profileFailed);
    profileRequest_->startAsynchronous();
}

void MineViewController::profileFinished(platform::FormRequest& request)
{
    // The request is over, so the member is dropped before anything else and a later call never
    // cancels a finished request.
    profileRequest_.reset();
    hideProgress();
    auto reply = platform::json::parse(request.responseString());
    // Text that does not parse becomes an empty object, so the same lookups run on it.
    const nlohmann::json& envelope = reply ? *reply : nlohmann::json();
    const nlohmann::json& code = platform::json::member(envelope, "Code");
    if (!ReplyCode::isSuccess(code)) {
        // A failure code goes to CodeEncipherChoice with the server's message, and the header
        // stays cleared.
        CodeEncipherChoice(code, platform::json::textValue(platform::json::member(envelope, "Message")));
    } else {
        // A reply without a token of its own keeps the session's token.
        const std::string token = platform::json::textValue(platform::json::member(envelope, "Token"));
        if (!token.empty())
            CommonInstance::instance().userBean.loginToken = token;
        // A new record replaces the held one; a screen given the old pointer keeps the old record.
        userInfoVO_ = UserInfoBO::getUserInfoData(platform::json::member(envelope, "Data"));
        // Only a load marked as a sign-in reports the user to analytics; profileEnded clears the
        // mark after every load, successful or not.
        if (isUserLogin)
            platform::AnalyticsClient::signIn(userInfoVO_->userIDX);
    }
    if (mineTableView_)
        mineTableView_->reloadData();
    profileEnded();
}

void MineViewController::profileFailed(platform::FormRequest&)
{
    profileRequest_.reset();
    hideProgress();
    profileEnded();
}

void MineViewController::profileEnded()
{
    if (refreshHeader_)
        refreshHeader_->endRefreshing();
    isUserLogin = false;
}

void MineViewController::hideProgress()
{
    // Hides the progress message if one is up and forgets it, so a second call does nothing.
    if (weakProgressHUD_)
        weakProgressHUD_->hide(true);
    weakProgressHUD_.reset();
}

void MineViewController::loginSuccessUpdataUser()
{
    isUserLogin = true;
    getUserinfoRequest();
}

void MineViewController::logoutSuccessUpdataUser()
{
    // A profile reply still on its way belongs to the reader who left.
    if (profileRequest_) {
        profileRequest_->clearDelegatesAndCancel();
        profileRequest_.reset();
        hideProgress();
        profileEnded();
    }
    // The clearing step keeps the id, so the reader who left is the one reported.
    platform::AnalyticsClient::signOff(userInfoVO_ ? userInfoVO_->userIDX : std::string());
    // Drops the picked picture so the next reader's header does not show it; updateUi then clears
    // the record and reloads.
    pickedAvatar_.reset();
    updateUi();
}

// Weather

void MineViewController::updateWeathercCityCode()
{
    getWeather();
}

void MineViewController::getWeather()
{
    auto& common = CommonInstance::instance();
    // cityName_ follows the current city even when the fetch below does not run.
    cityName_ = common.cityName;
    // A checkNetwork result of 0 shows an alert, and nothing is requested.
    if (ConnectionManager::checkNetwork() == 0) {
        auto alert = std::make_shared<platform::AlertView>("提示", "当前网络出错，获取不到天气!",
                                                           std::weak_ptr<platform::AlertViewDelegate>(), "确定");
        alert->show();
        return;
    }
    // Only the weather of the city asked last is shown.
    if (weatherRequest_)
        weatherRequest_->clearDelegatesAndCancel();
    // The city code is escaped as a query value before it is appended.
    weatherRequest_ = platform::FormRequest::create(platform::Settings::value("WeatherApiBaseUrl") +
                                                    "/weatherinfo/GetMoreWeather?weatherType=0&cityCode=" +
                                                    platform::text::escapeQueryValue(common.cityCode));
    weatherRequest_->setRequestMethod("GET");
    weatherRequest_->setDelegate(weak_from_this());
    weatherRequest_->onFinished = platform::weakCall(this, &MineViewController::requestWeatherFinished);
    // On failure the request is dropped only while this screen still exists; the weather already
    // shown is kept.
    weatherRequest_->onFailed = [this, weak = weak_from_this()](platform::FormRequest&) {
        if (weak.lock())
            weatherRequest_.reset();
    };
    weatherRequest_->startAsynchronous();
}

void MineViewController::requestWeatherFinished(platform::FormRequest& request)
{
    weatherRequest_.reset();
    WeatherInfo info = WeatherInfo::fromReply(request.responseString());
    // The icon is chosen from the weather text rather than taken from the reply, and the same name
    // serves as the large image.
    info.weatherImage = getWeatherImage(info.weather);
    info.weatherBigImage = info.weatherImage;
    // Only the low temperature is shown.
    temperatureStr_ = info.lowTemp;
    cityName_ = CommonInstance::instance().cityName;
    // Every "市" is removed, so "X市" shows as "X". The search resumes at the erase point because
    // the following text has moved left.
    for (auto at = cityName_.find("市"); at != std::string::npos; at = cityName_.find("市", at))
        cityName_.erase(at, std::string_view("市").size());
    wheatherImgStr_ = info.weatherImage;
    if (mineTableView_)
        mineTableView_->reloadData();
}

std::string MineViewController::getWeatherImage(std::string_view weatherText)
{
    // Order decides: the first entry whose word occurs in the text wins, so the longer rain and
    // snow words come before the single-character ones. For example, 雷阵雨 matches its own entry
    // before 阵雨 or 雨. Text that matches nothing gives sunny_icon.
    static const std::pair<std::string_view, const char*> icons[] = {
        {"暴雨", "heavy_rain_icon_big"}, {"大雨", "heavy_rain_icon"},    {"中雨", "moderate_rain_icon"},
        {"雷阵雨", "thunder_shower_icon"}, {"阵雨", "showers"},         {"小雨", "light_rain_icon"},
        {"雨夹雪", "sleet_icon"},         {"雨", "moderate_rain_icon"}, {"暴雪", "heavy_snow_big"},
        {"大雪", "heavy_snow"},           {"中雪", "moderate_snow"},    {"小雪", "light_snow"},
        {"雪", "moderate_snow"},          {"台风", "typhoon_icon"},     {"多云", "cloudy_icon"},
        {"阴", "cloudy_2_icon"},
    };
    for (const auto& [word, icon] : icons)
        if (weatherText.find(word) != std::string_view::npos)
            return icon;
    return "sunny_icon";
}

// Avatar

void MineViewController::handleAvatarAction(platform::Button&)
{
    if (!loginGate())
        return;
    std::shared_ptr<platform::ActionSheet> sheet;
    // With a camera the sheet offers both taking and choosing a picture (tag 1); without one it
    // offers choosing only (tag 2).
    if (platform::ImagePickerController::isSourceTypeAvailable(platform::ImagePickerSource::Camera)) {
        sheet = std::make_shared<platform::ActionSheet>("", sharedAs<platform::ActionSheetDelegate>(), "取消", "拍照",
                                                        std::vector<std::string>{"从相册选择"});
        sheet->setTag(1);
    } else {
        sheet = std::make_shared<platform::ActionSheet>("", sharedAs<platform::ActionSheetDelegate>(), "取消",
                                                        "从相册选择");
        sheet->setTag(2);
    }
    sheet->showInView(view());
}

void MineViewController::actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex)
{
    if (buttonIndex == sheet.cancelButtonIndex())
        return;
    const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    // Buttons are told apart by title, because their indices differ between the two sheets.
    if (title == "拍照")
        openPicker(kMineSourceCamera);
    else if (title == "从相册选择")
        openPicker(sheet.tag() == 1 ? kMineSourceLibrary : kMineSourceAlbum);
}

void MineViewController::openPicker(int source)
{
    auto picker = std::make_shared<platform::ImagePickerController>();
    picker->setSourceType(static_cast<platform::ImagePickerSource>(source));
    picker->setDelegate(sharedAs<platform::ImagePickerControllerDelegate>());
    // Editing is allowed, yet didFinishPickingMedia takes the original image, not the edited one.
    picker->setAllowsEditing(true);
    presentViewController(picker, true);
}

void MineViewController::didFinishPickingMedia(platform::ImagePickerController& picker,
                                               const platform::PickedMedia& media)
{
    // The picture as taken or chosen, not the framed square.
    std::shared_ptr<platform::Image> picked = media.originalImage;
    // The work runs once the picker has closed and holds this screen weakly. A missing image or a
    // failed save stops it.
    picker.dismissViewControllerAnimated(true, [weak = weak_from_this(), picked] {
        auto self = std::static_pointer_cast<MineViewController>(weak.lock());
        if (!self || !picked)
            return;
        if (!self->saveImage(picked, kAvatarFileName))
            return;
        // The header shows the new picture from now on, decoded for its
        // button (the file is what was sent): the server's copy replaces it
        // once the profile names it and it arrives.
        const auto button = self->cell ? self->cell->avatarButton : nullptr;
        auto saved = platform::Image::contentsOfFile(
            (platform::AppPaths::documents() / kAvatarFileName).string(),
            platform::Device::pixelsShowing(button ? button->bounds().size() : platform::Size{}));
        // Kept in pickedAvatar_ so a header rebuilt by a reload shows it too, until logout clears
        // it.
        if (saved)
            self->pickedAvatar_ = saved;
        if (self->cell && self->cell->avatarButton && saved)
            self->cell->avatarButton->setImage(saved);
    });
}

void MineViewController::didCancel(platform::ImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

std::shared_ptr<platform::Image> MineViewController::fixOrientation(const std::shared_ptr<platform::Image>& image)
{
    // A null image gives nullptr; otherwise the image's upright copy is returned.
    return image ? image->upright() : nullptr;
}

bool MineViewController::saveImage(const std::shared_ptr<platform::Image>& image, const std::string& imageName)
{
    auto upright = fixOrientation(image);
    if (!upright)
        return false;
    // Encoded as JPEG at quality 0.5. An empty encoding stops before anything is written.
    const std::string bytes = upright->jpegData(0.5);
    const auto path = platform::AppPaths::documents() / imageName;
    // A crash or a full disk must never leave half an avatar, nor upload one.
    if (bytes.empty() || !platform::AtomicFile::write(path, bytes, kMineAvatarFileMode))
        return false;
    // Any earlier progress message is hidden before the upload shows its own.
    hideProgress();
    weakProgressHUD_ = MessageTool::showProcessMessage("努力加载中...");
    // Only the newest upload is kept; an earlier one still running is cancelled.
    if (uploadRequest_)
        uploadRequest_->clearDelegatesAndCancel();
    uploadRequest_ = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + "User/UploadUserAvatar",
        {{"Token", CommonInstance::instance().userBean.loginToken}});
    uploadRequest_->setRequestMethod("POST");
    // The saved file is sent under the form field "File" with the token beside it.
    uploadRequest_->addFile(path.string(), kAvatarFileName, "image/png", "File");
    uploadRequest_->setDelegate(weak_from_this());
    uploadRequest_->onFinished = platform::weakCall(this, &MineViewController::uploadFinished);
    uploadRequest_->onFailed = platform::weakCall(this, &MineViewController::uploadFailed);
    uploadRequest_->startAsynchronous();
    return true;
}

void MineViewController::uploadFinished(platform::FormRequest& request)
{
    uploadRequest_.reset();
    hideProgress();
    auto reply = platform::json::parse(request.responseString());
    const nlohmann::json& envelope = reply ? *reply : nlohmann::json();
    const nlohmann::json& code = platform::json::member(envelope, "Code");
    const std::string message = platform::json::textValue(platform::json::member(envelope, "Message"));
    if (!ReplyCode::isSuccess(code)) {
        CodeEncipherChoice(code, message);
        return;
    }
    // The refresh runs without its progress, which would replace the toast at once.
    MessageTool::showMessage(message, false);
    // The refresh after an upload is not a sign-in, so analytics is not told again.
    isUserLogin = false;
    getUserinfoRequest(false);
}

void MineViewController::uploadFailed(platform::FormRequest&)
{
    // A failed upload leaves the picked picture on the header and shows no message.
    uploadRequest_.reset();
    hideProgress();
}

// Invitation share

void MineViewController::shareAction()
{
    if (!loginGate())
        return;
    shareView_ = ActionSheetView::create("分享至", 0, true);
    // The sheet's chosen platform index comes back to shareWithTitle, bound weakly to this screen.
    shareView_->btnClick = platform::weakCall(this, &MineViewController::shareWithTitle);
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(shareView_);
}

void MineViewController::shareWithTitle(int index)
{
    // A tap with no share sheet open does nothing.
    if (!shareView_)
        return;
    // The reader who shares is the one signed in now, who may have signed in
    // after the tab was first shown.
    (*shareDic_)[ContentRefDic::TypeIndex] = CommonInstance::instance().userBean.userId;
    // The title, description and link come from the current profile record, with the app icon as
    // the picture.
    shareView_->shareToSocialPlatform(index, userInfoVO_->userShareTitle, userInfoVO_->userShareDescription,
                                      platform::Image::named("icon"), userInfoVO_->userShareUrl,
                                      std::static_pointer_cast<platform::ViewController>(shared_from_this()),
                                      shareDic_);
}

void MineViewController::didFinishShare(const platform::ShareResponse& response)
{
    // Hands the platform's answer and the same share record to ActionSheetView to finish the
    // share.
    ActionSheetView::finishShare(response, *shareDic_, std::nullopt);
}
