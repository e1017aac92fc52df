#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ImageView.h"

class ReplyDelegate;

namespace platform {
class Button;
class Label;
class TextView;
} // namespace platform

// The comment input panel over the key window: a dimmed cover with a panel of
// a title, a cancel and a send button and the text view, which follows the
// keyboard. The panel neither checks nor changes the text: its owner takes it
// on send. It keeps its owner alive while it is shown.
class ReplyView : public platform::ImageView {
public:
    // The panel in `frame` (the caller animates it into place); `type` is kept
    // with the send button; the three colours are the title's, the cancel
    // button's and the send button's.
    static std::shared_ptr<ReplyView> create(const platform::Rect& frame, const std::string& type,
                                             const std::string& title, const platform::Color& titleColor,
                                             const platform::Color& cancelColor, const platform::Color& sendColor);
    // How every owner shows the panel: made below the screen, the owner as its
    // delegate, added to the key window and moved over the screen in 0.3 s.
    static std::shared_ptr<ReplyView> show(const std::shared_ptr<ReplyDelegate>& owner, const std::string& title,
                                           const platform::Color& titleColor, const platform::Color& cancelColor,
                                           const platform::Color& sendColor);
    // The panel whose send button this is (the button's superview's superview).
    static std::shared_ptr<ReplyView> panelOf(const platform::Button& sendButton);
    // What an owner's send answer does first: the text of the panel whose
    // send button this is. An empty text shows the alert "温馨提示" with
    // `emptyMessage` and the panel stays; any other text is taken as typed and
    // the panel closes (it stops following the keyboard and leaves the window).
    static std::optional<std::string> takeText(const platform::Button& sendButton,
                                               const std::string& emptyMessage = "评论内容不能为空");

    ReplyView() = default;
    ~ReplyView() override;
    std::string className() const override { return "ReplyView"; }

    const std::shared_ptr<ReplyDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ReplyDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::TextView>& writeTextView() const { return writeTextView_; }
    const std::shared_ptr<platform::ImageView>& bkImage() const { return bkImage_; }
    const std::shared_ptr<platform::Button>& publishBtn() const { return publishBtn_; }
    int keyboardHeight() const { return keyboardHeight_; }

    // Closes the panel at once without sending (cancel, or a tap beside the panel).
    void CloseTheKeyboard();
    // What an owner does once it has taken the text: the panel stops
    // following the keyboard and leaves the window.
    void closeAfterSending();

private:
    void build(const std::string& type, const std::string& title, const platform::Color& titleColor,
               const platform::Color& cancelColor, const platform::Color& sendColor);
    void registerForKeyboardNotifications();
    void stopKeyboardNotifications();
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    void movePanel(double y);
    void tapView(platform::GestureRecognizer& recognizer);
    void publish();

    std::shared_ptr<ReplyDelegate> delegate_;
    std::shared_ptr<platform::ImageView> bkImage_;
    std::shared_ptr<platform::TextView> writeTextView_;
    std::shared_ptr<platform::Button> publishBtn_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::string type_;
    int keyboardHeight_ = 0;
    platform::ObserverToken willShow_;
    platform::ObserverToken willHide_;
};
