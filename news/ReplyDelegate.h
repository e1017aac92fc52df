#pragma once

namespace platform {
class Button;
}

// The owner of a comment input panel (ReplyView): told when the reader taps
// the panel's send button. It reaches the panel through ReplyView::panelOf.
class ReplyDelegate {
public:
    virtual ~ReplyDelegate() = default;
    virtual void replyBackAction(platform::Button& sendButton) = 0;
};
