#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"

namespace platform {
class Button;
class Label;
} // namespace platform

// Whether the reader's Sina Weibo and Tencent Weibo accounts are bound to the
// share client, each bound or unbound with one tap. The state is the share
// client's: the screen reads it again on load and after every toggle.
class ShareSettingViewController : public BaseViewController {
public:
    static constexpr const char* kLayoutName = "ShareSettingViewController";
    static constexpr const char* kSina = "sina";
    static constexpr const char* kTencent = "tencent";

    std::string className() const override { return "ShareSettingViewController"; }
    void loadView() override;
    void viewDidLoad() override;

    // Both labels: "已绑定" for an account authorised with a token that has
    // not run out, "未绑定" otherwise.
    void checkState();
    void bindXinlang();
    void bindTengxun();

    double previousX = 0;
    std::shared_ptr<platform::Label> xinlangStatue;
    std::shared_ptr<platform::Label> tengxunState;
    // The layout's two rows, each a button over its whole row.
    std::shared_ptr<platform::Button> xinlangButton;
    std::shared_ptr<platform::Button> tengxunButton;

private:
    // A bound account is revoked; any other is signed in through a share to
    // that platform alone, carrying nothing.
    void toggle(const std::string& platform);
};
