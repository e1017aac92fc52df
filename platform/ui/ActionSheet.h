#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/View.h"

namespace platform {

// A sheet of buttons from the bottom of the screen: the destructive button
// first (index 0) when given, then the others in order, then the cancel button
// last. The answer goes to the delegate (held weakly) and onClick, then the
// sheet goes away; the overlay stack keeps it alive while it shows.
class ActionSheet : public View {
public:
    static constexpr int kNoButton = -1;

    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate = {},
                const std::string& cancelButtonTitle = "", const std::string& destructiveButtonTitle = "",
                const std::vector<std::string>& otherButtonTitles = {});
    std::string className() const override { return "ActionSheet"; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    int addButtonWithTitle(const std::string& title);
    std::string buttonTitleAtIndex(int index) const;
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index) { cancelIndex_ = index; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(int index) { destructiveIndex_ = index; }

    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
    std::function<void(ActionSheet& sheet, int buttonIndex)> onClick;

    // Shows the sheet over the window of `view` (every sheet shows over all windows here).
    void showInView(const std::shared_ptr<View>& view);
    void show();
    bool isShowing() const { return showing_; }
    void clickButtonAtIndex(int index);
    void dismissWithClickedButtonIndex(int index, bool animated);

    std::string dumpText() const override { return title_; }
    // The screen dimmed above rounded groups along the bottom: the title in grey
    // over the buttons (the destructive one in red), and the cancel button
    // apart below them in bold.
    void draw(ImageContext& context, const Rect& rect) override;

private:
    std::string title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttons_;
    int cancelIndex_ = kNoButton;
    int destructiveIndex_ = kNoButton;
    bool showing_ = false;
};

} // namespace platform
