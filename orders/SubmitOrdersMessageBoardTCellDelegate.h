#pragma once

namespace platform {
class TextView;
}

class SubmitOrdersMessageBoardTCellDelegate {
public:
    virtual ~SubmitOrdersMessageBoardTCellDelegate() = default;

    // Editing of the message is about to begin.
    virtual void willShowKeyboard(platform::TextView& textView) = 0;
};
