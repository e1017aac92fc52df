#pragma once

#include <memory>
#include <string>

#include "mall/PanicBuyingDetailSectionHeaderViewDelegate.h"
#include "mall/PanicBuyingModel.h"
#include "platform/ui/View.h"

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// The flash sale's section header, 75 points high, made from its layout
// "PanicBuyingDetailSectionHeaderView": two tab buttons, the running sale
// ("已开抢") and the coming one ("即将开抢"). The button of the tab shown holds
// the selected background with the countdown strip under the prompt
// "距离结束" or "距离开始"; the other shows its tab name over the other sale's
// start time.
class PanicBuyingDetailSectionHeaderView : public platform::View {
public:
    static constexpr const char* kLayoutName = "PanicBuyingDetailSectionHeaderView";
    static constexpr double kHeight = 75;

    using platform::View::View;
    std::string className() const override { return "PanicBuyingDetailSectionHeaderView"; }

    // A new header from the layout.
    static std::shared_ptr<PanicBuyingDetailSectionHeaderView> loadFromLayout();

    // Puts the texts, images and date labels into the two buttons for
    // `grapType`; the screen calls it once it has set the header up.
    void configureSubview();
    // Keeps the record and writes its "AnotherStartTime" into the date label
    // of the button that is not selected.
    void setModel(std::shared_ptr<PanicBuyingModel> model);
    const std::shared_ptr<PanicBuyingModel>& model() const { return model_; }
    void setDelegate(std::weak_ptr<PanicBuyingDetailSectionHeaderViewDelegate> delegate)
    {
        delegate_ = std::move(delegate);
    }
    void handleWillStartButtonAction(platform::Button& button);
    void handleDidStartButtonAction(platform::Button& button);

    // The selected background of each button; the shown one holds the strip.
    const std::shared_ptr<platform::ImageView>& willStartImage();
    const std::shared_ptr<platform::ImageView>& didStartImage();
    const std::shared_ptr<platform::Label>& willStartPromptWordsLabel();
    const std::shared_ptr<platform::Label>& didStartPromptWordsLabel();
    const std::shared_ptr<platform::Label>& willStartDateLabel();
    const std::shared_ptr<platform::Label>& didStartDateLabel();

    std::shared_ptr<platform::Button> willStartButton;
    std::shared_ptr<platform::Button> didStartButton;
    std::shared_ptr<platform::Label> willCountDownLabel;
    std::shared_ptr<platform::Label> didCountDownLabel;
    // The tab shown: 0 running, 1 coming.
    int grapType = 0;

private:
    std::shared_ptr<platform::Label> makePromptLabel(const platform::Button& button) const;
    std::shared_ptr<platform::ImageView> makeImage(double x, const platform::Button& button, bool hidden) const;
    std::shared_ptr<platform::Label> makeDateLabel(const platform::Label& prompt, const platform::Button& button) const;

    std::shared_ptr<PanicBuyingModel> model_;
    std::weak_ptr<PanicBuyingDetailSectionHeaderViewDelegate> delegate_;
    std::shared_ptr<platform::ImageView> willStartImage_;
    std::shared_ptr<platform::ImageView> didStartImage_;
    std::shared_ptr<platform::Label> willStartPromptWordsLabel_;
    std::shared_ptr<platform::Label> didStartPromptWordsLabel_;
    std::shared_ptr<platform::Label> willStartDateLabel_;
    std::shared_ptr<platform::Label> didStartDateLabel_;
};
