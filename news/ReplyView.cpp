/*
 * Builds and runs the comment input panel. The ReplyView itself is a dimmed cover over the key
 * window, and its bkImage_ is the panel holding the title, the cancel and send buttons and the
 * text view. show makes the cover below the screen and animates it up; after that, keyboard
 * notifications slide only bkImage_. The send button calls the delegate's replyBackAction; in
 * PerComViewController that calls takeText, which finds the panel through panelOf and closes it.
 * Cancel, or a tap outside the text view, closes the panel without sending.
 */
#include "news/ReplyView.h"

#include "news/ReplyDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using platform::Rect;

namespace {

// Where a closed or newly made panel waits: below a phone screen of 480 points.
constexpr double kReplyPanelBelowY = 480;
constexpr double kReplyPanelHeight = 150;
constexpr double kReplyPanelImageHeight = 170;
// The status bar above the panel's screen.
constexpr double kReplyStatusBar = 20;

double replyScreenHeight() { return platform::Device::screenSize().height; }
double replyScreenWidth() { return platform::Device::screenSize().width; }

} // namespace

std::shared_ptr<ReplyView> ReplyView::create(const Rect& frame, const std::string& type, const std::string& title,
                                             const platform::Color& titleColor, const platform::Color& cancelColor,
                                             const platform::Color& sendColor)
{
    // The panel is owned by a shared_ptr before build runs, because build takes shared_from_this
    // for the weak pointers in its actions and observers.
    auto panel = std::make_shared<ReplyView>();
    panel->setFrame(frame);
    panel->build(type, title, titleColor, cancelColor, sendColor);
    return panel;
}

std::shared_ptr<ReplyView> ReplyView::show(const std::shared_ptr<ReplyDelegate>& owner, const std::string& title,
                                           const platform::Color& titleColor, const platform::Color& cancelColor,
                                           const platform::Color& sendColor)
{
    // The cover spans the screen less the 20-point status bar and 44 points more: a 568-point
    // screen gives 504.
    const double height = replyScreenHeight() - kReplyStatusBar - 44;
    // The cover starts at y 480, and the animation below moves it to y 0 with the same height.
    auto panel = create({0, kReplyPanelBelowY, replyScreenWidth(), height}, "回复", title, titleColor, cancelColor, sendColor);
    panel->setDelegate(owner);
    // Without a key window the panel is never added, though it is still animated and returned.
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(panel);
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::EaseIn;
    std::weak_ptr<ReplyView> weak = panel;
    // The animation holds the panel weakly, so it never keeps a released panel alive.
    platform::View::animate(0.3, 0, options, [weak, height] {
        if (auto shown = weak.lock())
            shown->setFrame({0, 0, replyScreenWidth(), height});
    });
    return panel;
}

std::shared_ptr<ReplyView> ReplyView::panelOf(const platform::Button& sendButton)
{
    // The send button sits in bkImage_, which sits in the panel; for a button placed anywhere else
    // the cast yields null.
    auto image = sendButton.superview();
    return std::dynamic_pointer_cast<ReplyView>(image ? image->superview() : nullptr);
}

std::optional<std::string> ReplyView::takeText(const platform::Button& sendButton, const std::string& emptyMessage)
{
    auto panel = panelOf(sendButton);
    if (!panel)
        return std::nullopt;
    std::string text = panel->writeTextView()->text();
    if (text.empty()) {
        auto alert = std::make_shared<platform::AlertView>("温馨提示", emptyMessage);
        alert->addButtonWithTitle("确定");
        alert->show();
        return std::nullopt;
    }
    panel->closeAfterSending();
    return text;
}

ReplyView::~ReplyView() = default;

void ReplyView::build(const std::string& type, const std::string& title, const platform::Color& titleColor,
                      const platform::Color& cancelColor, const platform::Color& sendColor)
{
    type_ = type;
    // Half-transparent black dims the screen behind the panel, and interaction is on so the tap
    // recognizer gets its taps.
    setBackgroundColor(platform::Color::rgba(0, 0, 0, 0.5));
    setUserInteractionEnabled(true);
    auto tap = std::make_shared<platform::TapGestureRecognizer>();
    std::weak_ptr<ReplyView> weak = std::static_pointer_cast<ReplyView>(shared_from_this());
    tap->addAction([weak](platform::GestureRecognizer& recognizer) {
        if (auto panel = weak.lock())
            panel->tapView(recognizer);
    });
    addGestureRecognizer(tap);
    // Observers are registered before the text view becomes first responder at the end, so the
    // first keyboard's show notification already moves the panel.
    registerForKeyboardNotifications();

    // The panel is drawn for a phone 320 points wide; wider screens widen it
    // and keep the send button at the right-hand edge.
    const double width = replyScreenWidth();
    bkImage_ = std::make_shared<platform::ImageView>(platform::Image::named("背景.png"));
    bkImage_->setFrame({0, 0, width, kReplyPanelHeight});
    // Interaction on bkImage_ lets taps reach its buttons and text view.
    bkImage_->setUserInteractionEnabled(true);
    addSubview(bkImage_);

    writeTextView_ = std::make_shared<platform::TextView>(Rect{10, 40, width - 20, 120});
    writeTextView_->setFont(platform::Font::system(16));
    bkImage_->addSubview(writeTextView_);

    auto cancel = std::make_shared<platform::Button>(Rect{20, 10, 40, 30});
    cancel->setTitle("取消");
    cancel->setTitleColor(cancelColor);
    cancel->titleLabel()->setFont(platform::Font::system(18));
    cancel->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto panel = weak.lock())
            panel->CloseTheKeyboard();
    });
    bkImage_->addSubview(cancel);

    // The 40-point send button ends 20 points from the right edge, mirroring the cancel button at
    // x 20.
    publishBtn_ = std::make_shared<platform::Button>(Rect{width - 60, 10, 40, 30});
    publishBtn_->setTitle("发送");
    publishBtn_->setTitleColor(sendColor);
    publishBtn_->titleLabel()->setFont(platform::Font::system(18));
    publishBtn_->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto panel = weak.lock())
            panel->publish();
    });
    bkImage_->addSubview(publishBtn_);

    // The title is centred: on a 320-point screen it starts at x 100.
    titleLabel_ = std::make_shared<platform::Label>(Rect{(width - 120) / 2, 3, 120, 36});
    titleLabel_->setText(title);
    titleLabel_->setFont(platform::Font::boldSystem(20));
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    titleLabel_->setBackgroundColor(platform::Color::clear());
    titleLabel_->setTextColor(titleColor);
    bkImage_->addSubview(titleLabel_);

    writeTextView_->becomeFirstResponder();
}

void ReplyView::registerForKeyboardNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<ReplyView> weak = std::static_pointer_cast<ReplyView>(shared_from_this());
    willShow_ = center.addObserver(platform::Keyboard::WillShowNotification, [weak](const platform::Notification& n) {
        if (auto panel = weak.lock())
            panel->keyboardWillShow(n);
    });
    willHide_ = center.addObserver(platform::Keyboard::WillHideNotification, [weak](const platform::Notification& n) {
        if (auto panel = weak.lock())
            panel->keyboardWillHide(n);
    });
}

void ReplyView::stopKeyboardNotifications()
{
    willShow_.remove();
    willHide_.remove();
}

void ReplyView::keyboardWillShow(const platform::Notification& notification)
{
    Rect end = platform::Keyboard::rectFromInfo(platform::json::member(notification.userInfo, "frameEnd"));
    // The height comes from the keyboard's end frame and is cut to whole points.
    keyboardHeight_ = static_cast<int>(end.height);
    // The panel's top sits just above the keyboard: on a 568-point screen with a 216-point
    // keyboard, 568 − 20 − 216 − 150 gives 182.
    movePanel(replyScreenHeight() - kReplyStatusBar - keyboardHeight_ - kReplyPanelHeight);
}

void ReplyView::keyboardWillHide(const platform::Notification&)
{
    keyboardHeight_ = 0;
    // The panel moves out of sight below the screen: 568 − 20 + 300 gives 848 on a 568-point
    // screen.
    movePanel(replyScreenHeight() - kReplyStatusBar + 300);
}

void ReplyView::movePanel(double y)
{
    std::weak_ptr<platform::ImageView> weak = bkImage_;
    // Only bkImage_ moves; the dimmed cover stays where it is.
    platform::View::animate(0.15, 0, platform::AnimationOptions{}, [weak, y] {
        if (auto image = weak.lock())
            image->setFrame({0, y, image->frame().width, kReplyPanelImageHeight});
    });
}

void ReplyView::tapView(platform::GestureRecognizer& recognizer)
{
    // Taps on the text view are the reader's editing, not a wish to close.
    platform::Point point = recognizer.locationInView(writeTextView_.get());
    if (writeTextView_->pointInside(point))
        return;
    CloseTheKeyboard();
}

void ReplyView::CloseTheKeyboard()
{
    // The cover first drops to y 480, then leaves the window.
    setFrame({0, kReplyPanelBelowY, frame().width, kReplyPanelBelowY});
    closeAfterSending();
}

void ReplyView::closeAfterSending()
{
    // keep holds the panel until this method returns, since removeFromSuperview may drop the last
    // other reference to it.
    auto keep = std::static_pointer_cast<ReplyView>(shared_from_this());
    // The observers go before endEditing, so the keyboard's hide notification no longer moves the
    // panel.
    stopKeyboardNotifications();
    endEditing(true);
    removeFromSuperview();
}

void ReplyView::publish()
{
    // With no delegate, the send button does nothing and the panel stays.
    if (delegate_)
        delegate_->replyBackAction(*publishBtn_);
}
