#include "user/PassWordView.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/ParseResultBean.h"
#include "core/ReplyCode.h"
#include "core/StringUtils.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

namespace {
// The first field lies 5 pt below the title line, whose bottom is 31.5 pt down.
constexpr double kPassWordFirstFieldTop = 31.5 + 5;
} // namespace

PassWordView::PassWordView(const platform::Rect& frame) : BaseBackgroundView(frame)
{
    auto panel = addPanel(kPanelHeight);
    addTitle(*panel, "修改密码");
    orgPassWordTextFiled = addField(*panel, kPassWordFirstFieldTop, " 原密码");
    newPassWordTextFiled = addField(*panel, belowField(*orgPassWordTextFiled), " 新密码");
    detPassWordTextFiled = addField(*panel, belowField(*newPassWordTextFiled), " 确认密码");
    for (const auto& field : {orgPassWordTextFiled, newPassWordTextFiled, detPassWordTextFiled}) {
        field->setSecureTextEntry(true);
        field->setKeyboardType(platform::KeyboardType::Default);
    }
    addButtons(*panel, [this] { showSureButtonEnable(); }, [this] { sureButtonAction(); });
    // The recogniser belongs to this view, so it never outlives it.
    addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        [this](platform::GestureRecognizer& recognizer) { handleTapFrom(recognizer); }));
}

void PassWordView::AutoTextFieldBecomeFirstResponder()
{
    orgPassWordTextFiled->becomeFirstResponder();
}

void PassWordView::handleTapFrom(platform::GestureRecognizer&)
{
    endEditingInKeyWindow();
    TextFiledResignFirstResponder();
}

void PassWordView::TextFiledResignFirstResponder()
{
    for (const auto& field : {orgPassWordTextFiled, newPassWordTextFiled, detPassWordTextFiled})
        field->resignFirstResponder();
}

void PassWordView::showSureButtonEnable()
{
    setHidden(true);
    TextFiledResignFirstResponder();
    emptyFields();
}

void PassWordView::closebtnAction()
{
    BaseBackgroundView::closebtnAction();
    showSureButtonEnable();
}

void PassWordView::sureButtonAction()
{
    getUpdatePasswordRequest();
    TextFiledResignFirstResponder();
}

void PassWordView::getUpdatePasswordRequest()
{
    if (newPassWordTextFiled->text() != detPassWordTextFiled->text()) {
        auto alert = std::make_shared<platform::AlertView>("提示", "两次密码输入不一致!");
        alert->addButtonWithTitle("确定");
        alert->show();
        return;
    }
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    // The token goes as one query value, so no text can add a parameter.
    auto request = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + "User/UpdatePassword",
        {{"Token", CommonInstance::instance().userBean.loginToken}});
    if (!request) {
        hideProgress();
        return;
    }
    request->setRequestMethod("POST");
    request->addPostValue("OldPwd", StringUtils::md5(orgPassWordTextFiled->text()));
    request->addPostValue("NewPwd", StringUtils::md5(newPassWordTextFiled->text()));
    // The dialog goes with the settings screen; the answer still hides the
    // overlay it showed and gives the server's words, since the change was made.
    std::weak_ptr<PassWordView> dialog = std::static_pointer_cast<PassWordView>(shared_from_this());
    auto hideOverlay = [dialog, overlay = weakProgressHUD] {
        if (auto self = dialog.lock())
            self->hideProgress();
        else if (overlay)
            overlay->hide(true);
    };
    request->onFinished = [dialog, hideOverlay](platform::FormRequest& finished) {
        hideOverlay();
        const ParseResultBean reply = ConnectionManager::TestTsou(finished.responseString());
        auto self = dialog.lock();
        if (self && ReplyCode::isSuccess(reply.resultCode)) {
            self->setHidden(true);
            self->emptyFields();
        }
        // Any other code, an ended session's too, only shows the server's
        // words, and the dialog stays as the reader left it.
        if (!reply.resultMsg.empty())
            MessageTool::showMessage(reply.resultMsg, true);
    };
    request->onFailed = [hideOverlay](platform::FormRequest&) { hideOverlay(); };
    request->startAsynchronous();
}

void PassWordView::hideProgress()
{
    if (weakProgressHUD)
        weakProgressHUD->hide(true);
    weakProgressHUD.reset();
}

void PassWordView::emptyFields()
{
    for (const auto& field : {orgPassWordTextFiled, newPassWordTextFiled, detPassWordTextFiled})
        field->setText("");
}
