/*
 * Builds a review form and posts the review to the server. The view comes from the layout
 * registered under kLayoutName, or straight from buildCommentForm, which also fills the
 * controller's label, star, field and button members. A star tap sets grade. Publish checks that a
 * grade and a spend were given, shows a progress HUD and sends one form request; request_ holds
 * that request so that a newer post or the destructor can cancel it. The reply hides the HUD and
 * shows the server's message; only code "0" posts the success notification and pops the form.
 * While the text view is edited, the whole view slides up by kEditingLift and back down.
 */
#include "mall/DuzedudaZozaCommentViewController.h"

#include <functional>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace {

using Form = DuzedudaZozaCommentViewController;

// The form's background: a touch that ends on it closes the keyboard.
class FormView : public platform::View {
public:
    using platform::View::View;
    void touchesEnded(const platform::Touch& touch) override
    {
        (void)touch;
        // Forcing the end of editing anywhere under the background drops the keyboard of both the
        // spend field and the review text.
        endEditing(true);
    }
    bool actsOnTouchEnd() const override { return true; }
};

// A 15-point system-font label. Most callers pass no text, so those labels stay blank until
// viewDidLoad sets them.
std::shared_ptr<platform::Label> caption(const platform::Rect& frame, const std::string& text = "")
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(platform::Font::system(15));
    label->setText(text);
    return label;
}

// Below the navigation bar.
constexpr double kTop = 64;

// The layout: name, stars, spend and text one under the other, the publish
// button below them.
platform::LayoutBundle::Objects buildCommentForm(Form* owner)
{
    const double width = platform::Device::screenSize().width;
    // The background covers the whole screen. Controls sit at fixed offsets from kTop: captions at
    // x 10, values at x 90.
    auto root = std::make_shared<FormView>(platform::Rect{0, 0, width, platform::Device::screenSize().height});
    root->setBackgroundColor(platform::Color::rgb255(241, 241, 241));
    // Without an owner there are no members to fill, so only the bare background comes back and no
    // controls are made.
    if (!owner)
        return {root};
    owner->nameOptionLabel = caption({10, kTop + 15, 80, 20});
    owner->nameLabel = caption({90, kTop + 15, width - 100, 20});
    owner->starPromptLabel = caption({10, kTop + 50, 80, 20});
    for (std::size_t i = 0; i < owner->starLevelButtons.size(); ++i) {
        // Star i sits at x = 90 + 30·i and is 25 wide, so the five stars span x 90 to 235.
        auto star = std::make_shared<platform::Button>(platform::Rect{90 + 30 * static_cast<double>(i), kTop + 47, 25, 25});
        // Tags run from 100 to 104. handleStarLevelAction turns a tag back into the star's index,
        // so each tag must stay kFirstStarTag plus the index.
        star->setTag(Form::kFirstStarTag + static_cast<int>(i));
        star->setImage(platform::Image::named("star_normal"));
        star->addAction(platform::ControlEvent::TouchUpInside,
                        [weak = std::weak_ptr<platform::ViewController>(owner->weak_from_this())](platform::Control& c) {
                            if (auto form = std::static_pointer_cast<Form>(weak.lock()))
                                form->handleStarLevelAction(static_cast<platform::Button&>(c));
                        });
        owner->starLevelButtons[i] = star;
    }
    // This caption is not kept on the form; only the background holds it.
    auto spendCaption = caption({10, kTop + 85, 80, 20}, "人均消费：");
    owner->averagePriceTextField = std::make_shared<platform::TextField>(platform::Rect{90, kTop + 80, width - 100, 30});
    owner->averagePriceTextField->setPlaceholder("请输入人均消费");
    owner->averagePriceTextField->setKeyboardType(platform::KeyboardType::DecimalPad);
    owner->averagePriceTextField->setBackgroundColor(platform::Color::white());
    // The text view starts 120 below kTop and is 150 tall, so it ends at kTop + 270, 20 above the
    // publish button.
    owner->commentContentTextView = std::make_shared<platform::TextView>(platform::Rect{10, kTop + 120, width - 20, 150});
    owner->commentContentTextView->setPlaceholder("写下您的评价");
    owner->commentButton = std::make_shared<platform::Button>(platform::Rect{10, kTop + 290, width - 20, 40});
    owner->commentButton->setTitle("发表评论");
    owner->commentButton->setTitleColor(platform::Color::white());
    owner->commentButton->setCornerRadius(5);
    owner->commentButton->addAction(platform::ControlEvent::TouchUpInside,
                                    [weak = std::weak_ptr<platform::ViewController>(owner->weak_from_this())](
                                        platform::Control&) {
                                        if (auto form = std::static_pointer_cast<Form>(weak.lock()))
                                            form->handlePublishCommentAction();
                                    });
    // Subviews are added in this order, then the stars, so later ones are drawn over earlier ones
    // where they overlap.
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{
             owner->nameOptionLabel, owner->nameLabel, owner->starPromptLabel, spendCaption,
             owner->averagePriceTextField, owner->commentContentTextView, owner->commentButton})
        root->addSubview(view);
    for (const auto& star : owner->starLevelButtons)
        root->addSubview(star);
    return {root};
}

void alert(const std::string& message)
{
    // The alert has no delegate, so its single confirm button only closes it.
    std::make_shared<platform::AlertView>("提示", message, std::weak_ptr<platform::AlertViewDelegate>{}, "确认")->show();
}

} // namespace

std::shared_ptr<Form> Form::loadFromLayout()
{
    // Only the controller is made here; its view is built later in loadView.
    return std::make_shared<Form>();
}

Form::~DuzedudaZozaCommentViewController()
{
    // No reply reaches a form that has gone.
    if (request_)
        request_->clearDelegatesAndCancel();
    // The HUD is hidden without animation because the form that showed it is going away.
    if (weakProgressHUD)
        weakProgressHUD->hide(false);
}

void Form::loadView()
{
    // The builder is registered once per process. Later loads reuse it, with this form as the
    // owner whose members it fills.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout<Form>(kLayoutName, std::function<platform::LayoutBundle::Objects(Form*)>(buildCommentForm));
    auto objects = platform::LayoutBundle::load(kLayoutName, this);
    // If the load gives nothing, or does not create the members, the form is built directly,
    // because viewDidLoad uses commentButton and the labels without checking them.
    if (objects.empty() || !commentButton)
        objects = buildCommentForm(this);
    // The first object is the FormView background.
    setView(objects.front());
}

void Form::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("评 论", true);
    // The publish button takes the app's current theme colour.
    commentButton->setBackgroundColor(RQAppDelegate::getChooseColor());
    isGraded = false;
    // Becoming the text view's delegate is what makes textViewShouldBeginEditing and
    // textViewShouldEndEditing slide the form.
    commentContentTextView->setTextDelegate(sharedAs<platform::TextViewDelegate>());
    token = CommonInstance::instance().userBean.loginToken;
    // A shop review belongs to no order.
    if (commentType == "1")
        orderID.clear();
    // Only type "2" gets the goods captions; any other value, empty included, gets the shop
    // captions.
    const bool goods = commentType == "2";
    nameOptionLabel->setText(goods ? "商品名称：" : "店铺名称：");
    starPromptLabel->setText(goods ? "商品星级：" : "店铺星级：");
    nameLabel->setText(shopsName);
}

void Form::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::LightContent);
    // The token is read again on each appearance, so a login made while the form was hidden is
    // used for the next post.
    token = CommonInstance::instance().userBean.loginToken;
}

void Form::handleStarLevelAction(platform::Button& star)
{
    // Example: the star tagged 102 gives tapped 2. Stars 0 to 2 light up, the rest go plain, and
    // grade becomes 3.
    const int tapped = star.tag() - kFirstStarTag;
    // A tag outside the five stars changes neither the images nor the grade.
    if (tapped < 0 || tapped >= static_cast<int>(starLevelButtons.size()))
        return;
    for (int i = 0; i < static_cast<int>(starLevelButtons.size()); ++i)
        starLevelButtons[static_cast<std::size_t>(i)]->setImage(
            platform::Image::named(i <= tapped ? "star_highlighted" : "star_normal"));
    // Tapping a lower star lowers the grade again; there is no way back to ungraded.
    isGraded = true;
    grade = tapped + 1;
}

void Form::handlePublishCommentAction()
{
    // The grade is checked first, then the spend; only an empty spend is refused.
    if (!isGraded) {
        alert("您还没有进行星级评分，请评分后，再提交评论");
        return;
    }
    if (averagePriceTextField->text().empty()) {
        alert("您还没有填写人均消费，请填写人均消费后，再提交评论");
        return;
    }
    // Editing ends before the post so that the keyboard is gone while the HUD shows.
    view()->endEditing(true);
    // The path is appended to the CmsApiBaseUrl setting as it stands.
    requestDataFromServerWithUrlStr(platform::Settings::value("CmsApiBaseUrl") + "Merchant/Comment/create");
}

void Form::requestDataFromServerWithUrlStr(const std::string& urlStr)
{
    // The HUD is shown before the request exists, so every early return below must hide it again.
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
    // Each value goes into the query escaped as one value, so an id or a token
    // can never add or change a parameter.
    auto request = ConnectionManager::getFormDataRequest(
        urlStr, {{"Id", commentID}, {"Type", commentType}, {"OrderId", orderID}, {"Token", token}});
    // When no request can be made, the HUD goes and a system error message is shown; the input
    // stays.
    if (!request) {
        hideProgress();
        MessageTool::showMessage("系统错误", true);
        return;
    }
    request->setRequestMethod("POST");
    const auto& user = CommonInstance::instance().userBean;
    // The post body sends the user's name and login token alongside the query values. Grade goes
    // as its decimal text, "1" to "5".
    request->addPostValue("Uid", user.user_name);
    request->addPostValue("Token", user.loginToken);
    request->addPostValue("TypeValue", "0");
    request->addPostValue("Detail", commentContentTextView->text());
    request->addPostValue("TableIndex", commentID);
    request->addPostValue("Value", std::to_string(grade));
    request->addPostValue("Expense", averagePriceTextField->text());
    request->addPostValue("FlowIdx", "0");
    // Both callbacks go through weakCall on this form instead of binding it directly.
    request->onFinished = platform::weakCall(this, &Form::requestFinished);
    request->onFailed = platform::weakCall(this, &Form::requestFailed);
    // A request still running from an earlier tap is cancelled and its callbacks cleared, so only
    // the newest reply is handled.
    if (request_)
        request_->clearDelegatesAndCancel();
    // Kept so the destructor can cancel the request if the form goes first.
    request_ = request;
    request->startAsynchronous();
}

void Form::requestFinished(platform::FormRequest& request)
{
    // The HUD goes before the reply is read, so it is gone whether the reply is good or refused.
    hideProgress();
    parserDataWithDictionary(MallRequest::replyObject(request), request);
}

void Form::requestFailed(platform::FormRequest& request)
{
    (void)request;
    // On failure the form stays as it is, so the same input can be posted again.
    hideProgress();
    MallRequest::showFailureAlert();
}

void Form::parserDataWithDictionary(const nlohmann::json& reply, platform::FormRequest& request)
{
    (void)request;
    // Only an object reply can carry a Message. Any other reply shows no notice but still goes
    // through the check below.
    if (reply.is_object())
        showNotice(platform::json::textValue(platform::json::member(reply, "Message")));
    // The notice is the answer to a refusal: the check shows no alert of its own.
    const std::string code = MallReplyCheck::responseDataIsNormalWithInfo(reply, shared_from_this(),
                                                                          MallReplyCheck::RefusalAlert::Silent);
    // Any code but "0" keeps the form open with its input.
    if (code != "0")
        return;
    platform::NotificationCenter::defaultCenter().post(kCommentSucceedNotification);
    // Without a navigation controller the form stays on screen after a good post.
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void Form::showNotice(const std::string& message)
{
    // The notice has no buttons; it closes only through the timer below.
    auto notice = std::make_shared<platform::AlertView>("", message);
    notice->show();
    // The lambda holds the notice, keeping it alive until kNoticeSeconds (1.5 s) have passed. It
    // is dismissed only if it is still showing.
    platform::MainQueue::postAfter(kNoticeSeconds, [notice] {
        if (notice->isShowing())
            notice->dismissWithClickedButtonIndex(platform::AlertView::kNoButton, true);
    });
}

bool Form::textViewShouldBeginEditing(platform::TextView& textView)
{
    (void)textView;
    // A negative distance moves the form up: y goes from 0 to -100. The return of true lets
    // editing begin.
    view(this->view(), -kEditingLift);
    return true;
}

bool Form::textViewShouldEndEditing(platform::TextView& textView)
{
    (void)textView;
    // Moves the form back down by the same 100, so begin and end must stay paired.
    view(this->view(), kEditingLift);
    return true;
}

void Form::view(const std::shared_ptr<platform::View>& moved, double removePlaceWithDistance)
{
    // A null view is ignored.
    if (!moved)
        return;
    platform::View::animate(0.5, [moved, removePlaceWithDistance] {
        auto frame = moved->frame();
        // Example: a frame at y -100 moved by 100 animates to y 0 over 0.5 s.
        frame.y += removePlaceWithDistance;
        moved->setFrame(frame);
    });
}

void Form::hideProgress()
{
    if (weakProgressHUD)
        weakProgressHUD->hide(true);
    // The reset means a later call, or the destructor, does not hide the same HUD again.
    weakProgressHUD.reset();
}
