/*
 * Runs the settings screen of a signed-in reader. viewDidLoad builds a table whose rows come from
 * SetUserInfoCell, plus two hidden dialogs that are hung on the navigation stack's view. Row taps
 * open a dialog, the sex picker, another screen, the feedback panel or the cache question.
 * Nickname and sex changes go through modValue as a POST to User/Update. The reply updates the
 * shared record and, while the screen lives, profileUpdated hides the overlay and reloads. Every
 * request shares the one overlay in weakProgressHUD, which hideProgress hides and drops.
 */
#include "user/SetMyViewController.h"

#include <cstdio>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/LoginPasswordItem.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/ParseResultBean.h"
#include "core/RQAppDelegate.h"
#include "core/ReplyCode.h"
#include "core/StringUtils.h"
#include "core/UIImage_Tint.h"
#include "news/ReplyView.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/net/WebImageCache.h"
#include "platform/net/WebImageManager.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StringPicker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "user/AboutUsViewController.h"
#include "user/CacheUserInfo.h"
#include "user/ModNameView.h"
#include "user/PassWordView.h"
#include "user/SetUserInfoCell.h"
#include "user/ShareSettingViewController.h"
#include "user/UserInfoVO.h"

namespace {

// A user-defaults key whose value is written as "open" or "close".
constexpr const char* kSettingsPictureFlag = "downloadPictureFlg";
// Only kSettingsGenderTag is tested for; modValue treats any other tag as a nickname change.
constexpr const char* kSettingsNameTag = "Name";
constexpr const char* kSettingsGenderTag = "Gender";

std::shared_ptr<platform::Image> settingsTinted(const std::string& name)
{
    // Tints the named picture with the app's chosen theme colour.
    return UIImage_Tint::imageWithTintColor(platform::Image::named(name), RQAppDelegate::getChooseColor());
}

// The progress overlay of every request of the screen.
std::shared_ptr<platform::Hud> settingsProgress()
{
    return MessageTool::showProcessMessage("努力加载中...");
}

} // namespace

SetMyViewController::~SetMyViewController()
{
    // The dialogs lie over the navigation stack's view, which outlives the screen.
    if (modNameView)
        modNameView->removeFromSuperview();
    if (passWordView)
        passWordView->removeFromSuperview();
    if (pickview)
        pickview->remove();
}

void SetMyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("设 置", true);
    // Opened without a record (by class name), the screen shows and changes an
    // empty one.
    if (!userInfoVO)
        userInfoVO = std::make_shared<UserInfoVO>();
    // Anything but exactly "open", including an unset key, counts as off.
    isImgTag = platform::UserDefaults::standard().stringForKey(kSettingsPictureFlag) == "open";

    const platform::Size screen = platform::Device::screenSize();
    setTableView = std::make_shared<platform::TableView>(platform::Rect{0, 0, screen.width, screen.height});
    setTableView->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    setTableView->setBackgroundColor(platform::Color::rgb255(240, 240, 240));
    // The screen is its own data source and delegate.
    setTableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    setTableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(setTableView);

    const platform::Rect whole{0, 0, screen.width, screen.height};
    modNameView = std::make_shared<ModNameView>(whole);
    // The nickname dialog reports back through didSuggestWithContent.
    modNameView->delegate = sharedAs<modNameViewDelegate>();
    modNameView->setHidden(true);
    passWordView = std::make_shared<PassWordView>(whole);
    passWordView->setHidden(true);
    // This does nothing if the screen is not yet in a navigation stack; viewWillAppear tries
    // again.
    attachDialogs();
}

void SetMyViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Dialogs that are already attached are skipped, so each appearance may call this.
    attachDialogs();
}

void SetMyViewController::viewWillDisappear(bool animated)
{
    // An open sex picker is dropped whenever the screen leaves.
    removePicker();
    BaseViewController::viewWillDisappear(animated);
    // A cancelled feedback hears nothing more, so its progress must not stay
    // over the app and hold the reader's touches.
    hideProgress();
}

void SetMyViewController::attachDialogs()
{
    // Over the navigation stack's view, so that they cover the bar too; a
    // screen made before its push gets them when it first appears.
    auto stack = navigationController();
    if (!stack)
        return;
    for (const std::shared_ptr<platform::View>& dialog :
         {std::static_pointer_cast<platform::View>(modNameView), std::static_pointer_cast<platform::View>(passWordView)}) {
        // The superview check keeps a dialog from being added twice.
        if (dialog && !dialog->superview())
            stack->view()->addSubview(dialog);
    }
}

int SetMyViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return SetUserInfoCell::kRowCount;
}

double SetMyViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    // These heights must match kSetUserInfoRows in SetUserInfoCell, which builds each row at its
    // own height: 60 for the nickname, 80 for log-out and 50 for the rest.
    switch (indexPath.row) {
    case SetUserInfoCell::Nickname:
        return 60;
    case SetUserInfoCell::LogOut:
        return 80;
    default:
        return 50;
    }
}

std::shared_ptr<platform::TableViewCell> SetMyViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                   const platform::IndexPath& indexPath)
{
    const int row = indexPath.row;
    // Each row has its own identifier and layout, so a reused cell always shows its own row's
    // parts.
    auto cell = std::dynamic_pointer_cast<SetUserInfoCell>(
        tableView.dequeueReusableCell(SetUserInfoCell::identifierOf(row)));
    if (!cell)
        cell = SetUserInfoCell::loadRow(row);
    // loadRow gives null for a row outside its layout; a plain empty cell stands in.
    if (!cell)
        return std::make_shared<platform::TableViewCell>();
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // Routes the picture-saver and log-out buttons to loadImgAction and logOutAction.
    cell->delegate = sharedAs<SetUserInfoDelegate>();

    // Every part is set on every row; a row shows only the parts it has.
    if (cell->userNameLab && userInfoVO)
        cell->userNameLab->setText(userInfoVO->userRealName.empty() ? userInfoVO->userName : userInfoVO->userRealName);
    if (cell->userSexLab && userInfoVO)
        cell->userSexLab->setText(userInfoVO->userSex);
    if (cell->clearCacheLab) {
        // With no cache folder the label keeps its earlier text, which starts as "0.00M".
        if (auto size = imageCacheSizeText())
            cell->clearCacheLab->setText(*size);
    }
    if (cell->loadImgBtn)
        cell->loadImgBtn->setImage(isImgTag ? settingsTinted("setChooseImg") : platform::Image::named("NotChooseImg"));
    // The cell holds the log-out button weakly, so it is locked first.
    if (auto logOut = cell->logOutBtn.lock())
        logOut->setBackgroundImage(settingsTinted("logOutImg"));
    return cell;
}

void SetMyViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    // Any tap closes an open sex picker.
    removePicker();
    auto stack = navigationController();
    switch (indexPath.row) {
    case SetUserInfoCell::Nickname:
        attachDialogs();
        // attachDialogs runs first in case the screen was not yet stacked when it loaded.
        modNameView->setHidden(false);
        modNameView->AutoTextFieldBecomeFirstResponder();
        break;
    case SetUserInfoCell::Sex:
        showSexPicker();
        break;
    case SetUserInfoCell::Password:
        attachDialogs();
        passWordView->setHidden(false);
        passWordView->AutoTextFieldBecomeFirstResponder();
        break;
    case SetUserInfoCell::ShareAccounts:
        if (stack)
            stack->pushViewController(std::make_shared<ShareSettingViewController>(), true);
        break;
    case SetUserInfoCell::Feedback: {
        const platform::Color theme = RQAppDelegate::getChooseColor();
        ReplyView::show(sharedAs<ReplyDelegate>(), "意见反馈", theme, theme, theme);
        break;
    }
    case SetUserInfoCell::Cache:
        // Remembered so that clearCaches can read the size the row showed before emptying.
        cacheIndexPath = indexPath;
        askToClearCache();
        break;
    case SetUserInfoCell::About:
        if (stack)
            stack->pushViewController(std::make_shared<AboutUsViewController>(), true);
        break;
    default:
        break;
    }
}

void SetMyViewController::removePicker()
{
    if (pickview)
        pickview->remove();
    pickview.reset();
}

void SetMyViewController::showSexPicker()
{
    // Preselects "女" (index 1) only when the record says so; otherwise "男", also with no record.
    const int chosen = userInfoVO && userInfoVO->userSex == "女" ? 1 : 0;
    pickview = std::make_shared<platform::StringPicker>("", std::vector<std::string>{"男", "女"}, chosen);
    // The picker's callbacks hold the screen weakly and do nothing once it is gone. Done removes
    // the picker and sends "男" for "男" and "女" for anything else.
    pickview->onDone = [weak = weak_from_this()](platform::StringPicker&, int, const std::string& value) {
        auto locked = weak.lock();
        if (!locked)
            return;
        auto* screen = static_cast<SetMyViewController*>(locked.get());
        screen->removePicker();
        screen->modValue(value == "男" ? "男" : "女", kSettingsGenderTag);
    };
    pickview->onCancel = [weak = weak_from_this()](platform::StringPicker&) {
        if (auto locked = weak.lock())
            static_cast<SetMyViewController*>(locked.get())->pickview.reset();
    };
    pickview->showInView();
}

void SetMyViewController::didSuggestWithContent(const std::string& content)
{
    modValue(content, kSettingsNameTag);
}

void SetMyViewController::modValue(const std::string& value, const std::string& tag)
{
    // modValue("男", "Gender") sends Sex=1 and shows "男". modValue("abc", "Name") sends
    // User_RealName=abc and shows "abc".
    const bool gender = tag == kSettingsGenderTag;
    const std::string field = gender ? "Sex" : "User_RealName";
    const std::string sent = gender ? (value == "男" ? "1" : "0") : value;
    const std::string shown = gender ? (value == "男" ? "男" : "女") : value;

    // Called after the picker's Done, this finds no picker and does nothing.
    removePicker();
    weakProgressHUD = settingsProgress();
    // The token goes as one query value, so no text can add a parameter.
    auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsApiBaseUrl") + "User/Update",
                                                         {{"Token", CommonInstance::instance().userBean.loginToken}});
    // Without a request the overlay goes and nothing is sent or shown.
    if (!request) {
        hideProgress();
        return;
    }
    request->setRequestMethod("POST");
    request->addPostValue(field, sent);
    // The record is the user centre's too: an accepted change reaches it even
    // when the reader has left the screen meanwhile. The rest of the answer is
    // the screen's, heard only while it lives; its overlay goes with any reply.
    std::weak_ptr<SetMyViewController> screen = std::static_pointer_cast<SetMyViewController>(shared_from_this());
    request->onFinished = [screen, record = userInfoVO, overlay = weakProgressHUD, tag,
                           shown](platform::FormRequest& finished) {
        const ParseResultBean reply = ConnectionManager::TestTsou(finished.responseString());
        // The record changes only on a success code; a refusal leaves it as it was.
        if (record && ReplyCode::isSuccess(reply.resultCode))
            (tag == kSettingsGenderTag ? record->userSex : record->userRealName) = shown;
        if (auto self = screen.lock())
            self->profileUpdated(reply, tag);
        else if (overlay)
            overlay->hide(true);
    };
    // A failed request shows no message; it only takes the overlay away.
    request->onFailed = [screen, overlay = weakProgressHUD](platform::FormRequest&) {
        if (auto self = screen.lock())
            self->hideProgress();
        else if (overlay)
            overlay->hide(true);
    };
    request->startAsynchronous();
}

void SetMyViewController::profileUpdated(const ParseResultBean& reply, const std::string& tag)
{
    hideProgress();
    if (!ReplyCode::isSuccess(reply.resultCode)) {
        // A refusal closes the nickname dialog whichever change was refused.
        closeNameDialog();
        // Hands the refused code and message to CodeEncipherChoice.
        CodeEncipherChoice(reply.resultCode, reply.resultMsg);
        return;
    }
    // A successful nickname change also closes the nickname dialog; a sex change leaves it alone.
    if (tag != kSettingsGenderTag)
        closeNameDialog();
    if (!reply.resultMsg.empty())
        MessageTool::showMessage(reply.resultMsg, true);
    // Redraws the rows from the record, which onFinished has already updated.
    setTableView->reloadData();
}

void SetMyViewController::closeNameDialog()
{
    if (modNameView)
        modNameView->showSureButtonEnable();
}

void SetMyViewController::replyBackAction(platform::Button& sendButton)
{
    auto text = ReplyView::takeText(sendButton, "反馈内容不能为空");
    // Nothing is sent, and no overlay shows, when takeText gives nothing back.
    if (!text)
        return;
    weakProgressHUD = settingsProgress();
    // This URL carries no token; the token goes in the form body instead.
    auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsApiBaseUrl") + "Feedback/Post");
    if (!request) {
        hideProgress();
        MessageTool::showMessage("系统错误", true);
        return;
    }
    const auto& user = CommonInstance::instance().userBean;
    request->setRequestMethod("POST");
    // The stored user name goes both as Uid and as MobilePhone.
    request->addPostValue("Uid", user.user_name);
    request->addPostValue("Token", user.loginToken);
    request->addPostValue("Detail", *text);
    request->addPostValue("MobilePhone", user.user_name);
    request->addPostValue("NewspaperGroupIdx", platform::Settings::value("NewspaperGroupIdx"));
    request->setDelegate(weak_from_this());
    request->onFinished = platform::weakCall(this, &SetMyViewController::requestFeedbackFinished);
    request->onFailed = platform::weakCall(this, &SetMyViewController::requestFeedbackFailed);
    // The screen holds the request in requestArray.
    requestArray.push_back(request);
    request->startAsynchronous();
}

void SetMyViewController::requestFeedbackFinished(platform::FormRequest& request)
{
    hideProgress();
    // The server's words show whatever its code.
    const ParseResultBean reply = ConnectionManager::TestTsou(request.responseString());
    if (!reply.resultMsg.empty())
        MessageTool::showMessage(reply.resultMsg, true);
}

void SetMyViewController::requestFeedbackFailed(platform::FormRequest&)
{
    // Shows the same fixed text for any failure.
    hideProgress();
    MessageTool::showMessage("操作失败!", true);
}

std::optional<std::string> SetMyViewController::imageCacheSizeText()
{
    const auto folder = platform::WebImageCache::shared().diskPath();
    std::error_code error;
    // The error_code overload makes a missing or unreadable folder give false rather than throw.
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    // The byte count is divided by 1024 twice: 5,242,880 bytes gives "5.00M".
    const double megabytes = static_cast<double>(StringUtils::getFileSize(folder)) / 1024 / 1024;
    char text[64];
    std::snprintf(text, sizeof text, "%.2fM", megabytes);
    return std::string(text);
}

void SetMyViewController::askToClearCache()
{
    auto sheet = std::make_shared<platform::ActionSheet>("确认要清理缓存吗？", sharedAs<platform::ActionSheetDelegate>(),
                                                         "取消", "", std::vector<std::string>{"确认"});
    // The tag lets actionSheetClickedButtonAtIndex tell this question from any other sheet.
    sheet->setTag(kClearCacheSheetTag);
    sheet->showInView(view());
}

void SetMyViewController::actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex)
{
    // Only the "确认" button of this sheet empties the caches; cancel and other sheets do nothing.
    if (sheet.tag() != kClearCacheSheetTag || sheet.buttonTitleAtIndex(buttonIndex) != "确认")
        return;
    clearCaches();
}

void SetMyViewController::clearCaches()
{
    std::string before;
    // before stays empty when no cell or label is found, and the alert then shows only its prefix.
    if (cacheIndexPath) {
        auto cell = std::dynamic_pointer_cast<SetUserInfoCell>(setTableView->cellForRowAtIndexPath(*cacheIndexPath));
        if (cell && cell->clearCacheLab)
            before = cell->clearCacheLab->text();
    }
    // The alert reports the size the row showed before emptying.
    auto alert = std::make_shared<platform::AlertView>("提示", "已清理 " + before);
    alert->addButtonWithTitle("确定");
    alert->show();

    auto& images = platform::WebImageCache::shared();
    images.clearDisk();
    images.clearMemory();
    images.cleanDisk();
    // The pictures that failed are asked for again at their next show.
    platform::WebImageManager::shared().forgetFailures();
    // The cache row then measures the emptied folder again.
    setTableView->reloadData();
}

void SetMyViewController::hideProgress()
{
    if (weakProgressHUD)
        weakProgressHUD->hide(true);
    // Safe to call with no overlay; later calls find nothing to hide.
    weakProgressHUD.reset();
}

void SetMyViewController::loadImgAction()
{
    isImgTag = !isImgTag;
    // The new state is stored at once, and the reload redraws the button picture.
    platform::UserDefaults::standard().setString(kSettingsPictureFlag, isImgTag ? "open" : "close");
    setTableView->reloadData();
}

void SetMyViewController::logOutAction()
{
    auto& common = CommonInstance::instance();
    // Ends the session in memory: clears the flag and the token and bumps sessionGeneration.
    common.isLogin = false;
    common.userBean.loginToken.clear();
    ++common.sessionGeneration;

    auto& defaults = platform::UserDefaults::standard();
    // Empties the stored token, user name and automatic-login switch.
    defaults.setString("loginToken", "");
    defaults.setString("UserName", "");
    defaults.setString("autoLogin", "");
    LoginPasswordItem::clear();
    // Earlier versions kept the password in the defaults.
    if (!defaults.object("Pwd").is_null())
        defaults.setString("Pwd", "");

    platform::NotificationCenter::defaultCenter().post("logoutSuccessUpdataUser");

    // The shop must not keep the last reader signed in, whatever its client
    // answers, so the placeholder user goes back into the cache at once.
    auto& cache = CacheUserInfo::sharedManage();
    cache.setIsValid(false);
    cache.setIsLogined(false);
    cache.defaultValue();
    platform::WebShopClient::logout([](bool) {});

    // In login-first mode the window's root becomes a new navigation stack holding a login screen
    // tagged "RootView". If there is no app delegate or window, the screen stays where it is.
    if (common.loginFirstMode()) {
        auto app = ConnectionManager::getAppDelegate();
        if (app && app->window) {
            auto login = std::make_shared<LoginViewController>();
            login->pushTag = "RootView";
            app->window->setRootViewController(std::make_shared<platform::NavigationController>(login));
        }
    } else {
        baseBack();
    }
}
