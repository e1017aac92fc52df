#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class ViewController;
}

// The reply check of the mall, order, address and coin screens, by the first
// digit of the reply's "Code":
// - "4": the account is signed in on another device; the shared MultiLogin
//   check shows its prompt, answered on the navigation stack of `screen`.
// - "1": the server refuses; its "Message" shows in the alert "提示" with the
//   one button "确认" (unless the caller shows the message itself).
// - "0": a good reply, the only one the callers go on with.
// - "-2": anything else, shown nowhere: a reply that is not a JSON object, a
//   missing or negative code, and a code that ReplyCode cannot read (neither a
//   JSON integer nor digit text), which never passes as a success.
// The first digit is taken from the code as the server wrote it.
class MallReplyCheck {
public:
    enum class RefusalAlert { Shown, Silent };

    static std::string responseDataIsNormalWithInfo(const nlohmann::json& reply,
                                                    const std::shared_ptr<platform::ViewController>& screen,
                                                    RefusalAlert refusalAlert = RefusalAlert::Shown);
};
