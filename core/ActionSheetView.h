#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/View.h"

namespace platform {
class Button;
class Image;
class Label;
class ViewController;
struct ShareResponse;
} // namespace platform

// The share sheet: a panel that slides up over a dimmed backdrop with one
// button for each share target the phone can serve (WeChat and QQ only when
// their apps are installed; Weibo always), tells its opener which target was
// tapped, performs the share through the share client and reports it.
//
// The opener keeps the sheet after it closes: a WeChat or QQ share completes
// later, and its completion holds the sheet and the content reference.
class ActionSheetView : public platform::View {
public:
    static constexpr double kInvitationHeight = 140;

    // The sheet over the whole screen, animating in once it is added to a
    // window: a non-empty `headText` gives the head label "分享至" (and, with
    // `invitation`, the invitation panel above the targets); `showType` 0 is
    // the grid layout, the only one there is.
    static std::shared_ptr<ActionSheetView> create(const std::string& headText, int showType, bool invitation);
    ActionSheetView();
    std::string className() const override { return "ActionSheetView"; }

    // Called once with the index of the tapped target, after the sheet has begun to close.
    std::function<void(int index)> btnClick;
    // The shared article's id, for the share event; unset for anything else.
    std::optional<std::string> newsId;

    const std::vector<std::string>& shareBtnTitleArray() const { return titles_; }
    const std::vector<std::string>& shareBtnImgArray() const { return images_; }
    const std::vector<std::string>& shareBtnPlatformArray() const { return platforms_; }
    bool isBool() const { return isBool_; }
    double ShareHeight() const { return isBool_ ? kInvitationHeight : 0; }

    // A target's button: closes the sheet, then tells the opener.
    void BtnClick(const platform::Button& button);
    // Closes the sheet (0.25 s) and removes it from the window.
    void tappedCancel();
    // Taps on the panel do nothing.
    void noTap() {}

    // Shares to the target at `index`: WeChat and QQ through a direct post
    // whose result this sheet handles; Weibo through the share client's own
    // edit screen over `showOn`, which hears the result itself (finishShare).
    // `image` nothing shares the bundle image "icon"; `shareDic` is the
    // opener's ContentRefDic, which gets the "ShareType" of a good share.
    void shareToSocialPlatform(int index, const std::string& title, const std::string& content,
                               std::shared_ptr<platform::Image> image, const std::string& url,
                               const std::shared_ptr<platform::ViewController>& showOn,
                               std::shared_ptr<nlohmann::json> shareDic);

    // How every share result ends, on the sheet and on a screen's own Weibo
    // result: 200 "分享成功" with the share event when `eventValue` is given,
    // "ShareType" after the response's platform, and the share report; 5052
    // "分享取消"; anything else "分享失败".
    static void finishShare(const platform::ShareResponse& response, nlohmann::json& shareDic,
                            const std::optional<std::string>& eventValue);

    const std::shared_ptr<platform::View>& backGroundView() const { return backGroundView_; }
    const std::shared_ptr<platform::View>& topsheetView() const { return topsheetView_; }

private:
    void chooseTargets();
    void loadUiConfig();
    void loadCodeView();

    bool isBool_ = false;
    int showtype_ = 0;
    std::string protext_;
    std::vector<std::string> titles_;
    std::vector<std::string> images_;
    std::vector<std::string> platforms_;
    std::shared_ptr<platform::View> backGroundView_;
    std::shared_ptr<platform::View> topsheetView_;
    std::shared_ptr<platform::Button> cancelBtn_;
    std::shared_ptr<platform::Label> proL_;
    std::shared_ptr<platform::View> shareView1_;
};
