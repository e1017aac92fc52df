/*
 * Builds and runs the share sheet: create picks the targets the phone can serve, lays out a panel
 * below the screen and slides it up, and a target's button closes the sheet and hands its index to
 * the opener, who then calls shareToSocialPlatform. The two Weibo targets go through the share
 * client's editor; the others go through a direct post whose completion ends in finishShare, which
 * shows the outcome, stamps the share type and sends the report. The three target vectors are
 * parallel, and their order fixes each button's tag and index.
 */
#include "core/ActionSheetView.h"

#include <cmath>

#include "core/ActionButton.h"
#include "core/ContentRefDic.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/ShareResponse.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace {

// Seconds for both the slide-in and the closing animation.
constexpr double kAnimation = 0.25;
constexpr double kHeadBand = 45;
// Buttons are tagged from this value upward, so BtnClick recovers the index by subtracting it: tag
// 203 is index 3.
constexpr int kFirstTargetTag = 200;

// A target's shown title, bundle image name and share-client platform key; the key also selects
// its ShareType in shareTypeOf.
struct Target {
    const char* title;
    const char* image;
    const char* platform;
};
constexpr Target kWeChatTargets[] = {{"微信好友", "wechat", "wxsession"}, {"微信朋友圈", "wechatquan", "wxtimeline"}};
constexpr Target kQQTargets[] = {{"QQ好友", "tcentQQ", "qq"}, {"QQ空间", "tcentkongjian", "qzone"}};
constexpr Target kWeiboTargets[] = {{"新浪微博", "sinaweibo", "sina"}, {"腾讯微博", "tcentWeibo", "tencent"}};

// The "ShareType" of a share target: "2" WeChat, "1" QQ, "4" Sina Weibo,
// "3" Tencent Weibo; nothing for any other platform.
std::optional<std::string> shareTypeOf(const std::string& platform)
{
    if (platform == "wxsession" || platform == "wxtimeline")
        return "2";
    if (platform == "qq" || platform == "qzone")
        return "1";
    if (platform == "sina")
        return "4";
    if (platform == "tencent")
        return "3";
    return std::nullopt;
}

} // namespace

ActionSheetView::ActionSheetView() : platform::View(platform::Device::screenBounds()) {}

// The targets, head text and invitation flag must all be set before loadUiConfig reads them, and
// the sheet must already be held by a shared_ptr because loadUiConfig calls shared_from_this.
std::shared_ptr<ActionSheetView> ActionSheetView::create(const std::string& headText, int showType, bool invitation)
{
    auto sheet = std::make_shared<ActionSheetView>();
    sheet->chooseTargets();
    sheet->protext_ = headText;
    sheet->showtype_ = showType;
    sheet->isBool_ = invitation;
    sheet->setBackgroundColor(platform::Color::white(0, 0.4));
    sheet->addGestureRecognizer(
        std::make_shared<platform::TapGestureRecognizer>(platform::weakCall(sheet, &ActionSheetView::tappedCancel)));
    sheet->loadUiConfig();
    return sheet;
}

// Targets are appended two per service in a fixed order, so the count is 2, 4 or 6, and index i
// names the same target in all three vectors.
void ActionSheetView::chooseTargets()
{
    const auto& app = platform::Application::shared();
    auto add = [this](const auto& targets) {
        for (const Target& target : targets) {
            titles_.emplace_back(target.title);
            images_.emplace_back(target.image);
            platforms_.emplace_back(target.platform);
        }
    };
    if (app.canOpenURL("weixin://"))
        add(kWeChatTargets);
    if (app.canOpenURL("mqq://"))
        add(kQQTargets);
    add(kWeiboTargets);
}

void ActionSheetView::loadUiConfig()
{
    platform::Size screen = platform::Device::screenSize();
    const bool hasHead = !protext_.empty();
    const double head = hasHead ? kHeadBand : 0;
    const int count = static_cast<int>(platforms_.size());
    // Six targets give (6+3)/4 = 2 rows; two or four fit in one.
    const int rows = count < 5 ? 1 : (count + 3) / 4;
    const double panelWidth = screen.width - 14;
    // For six targets with a head and no invitation: 45 + 0 + 76·2 + 78 = 275. The white part is
    // 64 shorter (211), and the cancel button sits at 218, 50 high, leaving 7 below it.
    const double panelHeight = head + ShareHeight() + 76 * rows + 78;

    // The panel starts just below the screen's bottom edge; the animation at the end of this
    // method slides it up.
    backGroundView_ = std::make_shared<platform::View>(platform::Rect{7, screen.height, panelWidth, panelHeight});
    backGroundView_->setBackgroundColor(platform::Color::clear());
    // Handlers capture this weak pointer, so a tap that comes after the sheet is released does
    // nothing.
    std::weak_ptr<ActionSheetView> weak = std::static_pointer_cast<ActionSheetView>(shared_from_this());
    // The panel gets its own tap recognizer calling noTap, apart from the sheet's recognizer,
    // which closes the sheet.
    backGroundView_->addGestureRecognizer(
        std::make_shared<platform::TapGestureRecognizer>(platform::weakCall(weak, &ActionSheetView::noTap)));
    addSubview(backGroundView_);

    topsheetView_ = std::make_shared<platform::View>(platform::Rect{0, 0, panelWidth, panelHeight - 64});
    topsheetView_->setBackgroundColor(platform::Color::white());
    topsheetView_->setCornerRadius(4);
    topsheetView_->setClipsToBounds(true);
    backGroundView_->addSubview(topsheetView_);

    double headLabelHeight = 0;
    if (hasHead) {
        // loadCodeView must run after topsheetView_ exists, because it takes that view's width.
        if (isBool_)
            loadCodeView();
        proL_ = std::make_shared<platform::Label>(platform::Rect{0, 0, panelWidth, 40});
        proL_->setText("分享至");
        proL_->setTextColor(platform::Color::white(0.5));
        proL_->setBackgroundColor(platform::Color::white());
        proL_->setTextAlignment(platform::TextAlignment::Center);
        topsheetView_->addSubview(proL_);
        headLabelHeight = proL_->frame().height;
    }

    cancelBtn_ = std::make_shared<platform::Button>(platform::Rect{0, panelHeight - 57, panelWidth, 50});
    cancelBtn_->setCornerRadius(4);
    cancelBtn_->setClipsToBounds(true);
    cancelBtn_->setBackgroundColor(platform::Color::white());
    cancelBtn_->setTitle("取 消");
    cancelBtn_->setTitleColor(platform::Color::black());
    cancelBtn_->addAction(platform::ControlEvent::TouchUpInside,
                          platform::weakCall(weak, &ActionSheetView::tappedCancel));
    backGroundView_->addSubview(cancelBtn_);

    // Rows start 7 below the head label, are pushed down by ShareHeight when the invitation panel
    // shows, and are 76 apart for buttons 70 high.
    const double firstRowTop = headLabelHeight + 7;
    // Six targets give three columns in two rows; two or four targets give four columns in one
    // row, which leaves two columns empty when there are two targets.
    const int columns = count % 3 == 0 ? 3 : 4;
    const double columnWidth = panelWidth / columns;
    for (int i = 0; i < count; ++i) {
        auto button = std::make_shared<ActionButton>(platform::Rect{
            columnWidth * (i % columns), firstRowTop + ShareHeight() + 76.0 * (i / columns), columnWidth, 70});
        button->setTitle(titles_[i]);
        button->setImage(platform::Image::named(images_[i]));
        button->setTag(kFirstTargetTag + i);
        button->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control& control) {
            if (auto self = weak.lock())
                self->BtnClick(static_cast<platform::Button&>(control));
        });
        topsheetView_->addSubview(button);
    }

    // Moves the panel up by its full height, so its bottom meets the screen's bottom.
    View::animate(kAnimation, [this, screen, panelWidth, panelHeight] {
        backGroundView_->setFrame({7, screen.height - panelHeight, panelWidth, panelHeight});
    });
}

void ActionSheetView::loadCodeView()
{
    // Invitation panel: a 100-point code image centred above a caption that may wrap.
    shareView1_ = std::make_shared<platform::View>(platform::Rect{0, 30, topsheetView_->frame().width, 150});
    shareView1_->setCornerRadius(10);
    shareView1_->setClipsToBounds(true);
    topsheetView_->addSubview(shareView1_);

    double width = shareView1_->frame().width;
    auto code = std::make_shared<platform::ImageView>(platform::Rect{(width - 100) / 2, 10, 100, 100});
    code->setImage(platform::Image::named("generator.png"));
    shareView1_->addSubview(code);

    auto label = std::make_shared<platform::Label>(platform::Rect{0, 115, width, 35});
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setFont(platform::Font::system(14));
    label->setTextColor(platform::Color::rgb255(50, 50, 50));
    label->setText("扫一扫，下载App\n填写邀请码即刻与你朋友一起dADO");
    shareView1_->addSubview(label);
}

// Closing starts before the callback, so the opener's handler runs while the sheet is already
// animating out.
void ActionSheetView::BtnClick(const platform::Button& button)
{
    tappedCancel();
    int tag = button.tag();
    if (btnClick)
        btnClick(tag >= kFirstTargetTag ? tag - kFirstTargetTag : tag - 100);
}

// Drops the panel to a zero-height strip at the screen's bottom and fades the sheet out; only a
// finished animation on a sheet that is still alive removes it. Calls shared_from_this, so the
// sheet must be owned by a shared_ptr.
void ActionSheetView::tappedCancel()
{
    platform::Size screen = platform::Device::screenSize();
    std::weak_ptr<ActionSheetView> weak = std::static_pointer_cast<ActionSheetView>(shared_from_this());
    View::animate(
        kAnimation,
        [this, screen] {
            backGroundView_->setFrame({0, screen.height, screen.width, 0});
            setAlpha(0);
        },
        [weak](bool finished) {
            auto self = weak.lock();
            if (self && finished)
                self->removeFromSuperview();
        });
}

void ActionSheetView::shareToSocialPlatform(int index, const std::string& title, const std::string& content,
                                            std::shared_ptr<platform::Image> image, const std::string& url,
                                            const std::shared_ptr<platform::ViewController>& showOn,
                                            std::shared_ptr<nlohmann::json> shareDic)
{
    // An index outside the targets is ignored without any message.
    if (index < 0 || index >= static_cast<int>(platforms_.size()))
        return;
    if (!image)
        image = platform::Image::named("icon");
    auto& client = platform::ShareClient::shared();
    client.setShowsFinishedToast(false);
    const std::string& platform = platforms_[index];
    // Weibo targets open the client's editor with title, content and URL on separate lines; this
    // method sets no completion for them, so the result goes through the delegate cast from
    // showOn.
    if (platform == "sina" || platform == "tencent") {
        client.openEditor(platform, title + "\n" + content + "\n" + url, image,
                          std::dynamic_pointer_cast<platform::ShareUiDelegate>(showOn));
        return;
    }
    // The link and title are set on all four direct targets, not only on the chosen one.
    for (const char* target : {"qq", "qzone", "wxtimeline", "wxsession"})
        client.setExtraData(target, url, title);
    auto self = std::static_pointer_cast<ActionSheetView>(shared_from_this());
    // The post sends the content, or the title when the content is empty; the completion keeps the
    // sheet and the content reference alive until the share ends.
    client.post({platform}, content.empty() ? title : content, image,
                [self, shareDic](const platform::ShareResponse& response) {
                    // An opener that named no article still sends the event, with
                    // the text an unset id prints as.
                    nlohmann::json ignored = nlohmann::json::object();
                    finishShare(response, shareDic ? *shareDic : ignored, self->newsId.value_or("(null)"));
                });
}

void ActionSheetView::finishShare(const platform::ShareResponse& response, nlohmann::json& shareDic,
                                  const std::optional<std::string>& eventValue)
{
    // Cancelled and failed shares only show a message: no event, no ShareType and no report.
    if (response.code == platform::ShareResponse::kCancelled) {
        MessageTool::showMessage("分享取消", true);
        return;
    }
    if (response.code != platform::ShareResponse::kSuccess) {
        MessageTool::showMessage("分享失败", true);
        return;
    }
    if (eventValue)
        platform::AnalyticsClient::event("ArticleShare", {{"ArticleShare", *eventValue}}, true);
    MessageTool::showMessage("分享成功", true);
    // ShareType comes from the platform the response names and is written only into an object; the
    // report is still sent when no type applies.
    if (auto type = shareTypeOf(response.platform()); type && shareDic.is_object())
        shareDic[ContentRefDic::ShareType] = *type;
    // The report goes out only when an app delegate is available; otherwise a good share ends
    // after the message.
    if (auto delegate = ConnectionManager::getAppDelegate())
        delegate->RequestPostShare(shareDic);
}
