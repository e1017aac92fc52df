#pragma once

#include <memory>
#include <string>

#include "platform/ui/AlertView.h"

// The question "是否查看？" asked when a push message arrives while the app
// runs. Each question keeps the message it asks about, so that answering an
// older question opens its own article even after newer messages came in.
class PushQuestionAlert : public platform::AlertView {
public:
    static constexpr int kTag = 1000;
    static constexpr int kOpenButton = 0;

    // Buttons "确定" (index 0) and "取消" (index 1); the answer goes to `delegate`.
    PushQuestionAlert(std::string payload, std::weak_ptr<platform::AlertViewDelegate> delegate);

    const std::string& payload() const { return payload_; }

private:
    std::string payload_;
};
