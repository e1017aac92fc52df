/*
 * Builds the flash sale's two-tab section header and fills its buttons. loadFromLayout takes the
 * header from a layout built in code, or falls back to an empty header with two bare buttons.
 * configureSubview then places a prompt, a selected image and a date label in each button, and
 * grapType picks what shows. The getters create these parts lazily. Taps travel from each button
 * through a weak header pointer to the header's handler, and from there to the weak delegate.
 */
#include "mall/PanicBuyingDetailSectionHeaderView.h"

#include "mall/MallLayout.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The buttons run from y 10 to 65, which leaves 10 points free at the bottom of the 75-point
// header.
constexpr double kTabButtonTop = 10;
constexpr double kTabButtonHeight = 55;
// The selected image sits at y -2 and is 59 high, so it overhangs a 55-high button by 2 points
// above and below. configureSubview turns off clipping so the overhang stays visible.
constexpr double kSelectedImageHeight = 59;

// The layout: the running tab at the left and the coming tab at the right,
// each half the header wide, on a dark strip.
platform::LayoutBundle::Objects buildPanicBuyingHeaderLayout()
{
    // The tabs split the screen width, so on a 375-point screen each button is 187.5 wide, at x 0
    // and x 187.5.
    const double width = platform::Device::screenSize().width;
    auto header = std::make_shared<PanicBuyingDetailSectionHeaderView>(
        platform::Rect{0, 0, width, PanicBuyingDetailSectionHeaderView::kHeight});
    header->setBackgroundColor(platform::Color::rgb255(60, 60, 60));
    // The header owns the buttons, and the buttons own their action closures, so a strong capture
    // here would form a cycle that never frees the header.
    std::weak_ptr<PanicBuyingDetailSectionHeaderView> weak = header;
    // The lambda takes a member-function pointer, so one helper can wire either tab. It captures
    // locals by reference and is only used inside this function.
    auto makeButton = [&](double x, void (PanicBuyingDetailSectionHeaderView::*action)(platform::Button&)) {
        auto button = std::make_shared<platform::Button>(platform::Rect{x, kTabButtonTop, width / 2, kTabButtonHeight});
        button->setBorderWidth(1);
        button->addAction(platform::ControlEvent::TouchUpInside, [weak, action](platform::Control& control) {
            // Once the header is gone, a tap does nothing. The cast holds because the action is
            // only ever added to a Button.
            if (auto view = weak.lock())
                ((*view).*action)(static_cast<platform::Button&>(control));
        });
        header->addSubview(button);
        return button;
    };
    header->didStartButton = makeButton(0, &PanicBuyingDetailSectionHeaderView::handleDidStartButtonAction);
    header->willStartButton = makeButton(width / 2, &PanicBuyingDetailSectionHeaderView::handleWillStartButtonAction);
    // The countdown labels are created here but are not added to any view.
    header->didCountDownLabel = std::make_shared<platform::Label>();
    header->willCountDownLabel = std::make_shared<platform::Label>();
    // This is the only top-level object, so the Last pick in loadFromLayout returns the header.
    return {header};
}

} // namespace

std::shared_ptr<PanicBuyingDetailSectionHeaderView> PanicBuyingDetailSectionHeaderView::loadFromLayout()
{
    // The header is the layout's last top-level object.
    auto header = MallLayout::load<PanicBuyingDetailSectionHeaderView>(kLayoutName, buildPanicBuyingHeaderLayout, MallLayout::Pick::Last);
    // The fallback has an empty frame and bare buttons so that configureSubview and the getters
    // have buttons to dereference. Its countdown labels stay null.
    if (header)
        return header;
    header = std::make_shared<PanicBuyingDetailSectionHeaderView>(platform::Rect{});
    header->willStartButton = std::make_shared<platform::Button>();
    header->didStartButton = std::make_shared<platform::Button>();
    return header;
}

void PanicBuyingDetailSectionHeaderView::configureSubview()
{
    // Only 1 means the coming tab; any other value is treated as the running tab.
    const bool coming = grapType == 1;
    // The loop walks pointers to the two members, so both buttons get the same white border, and
    // clipping is turned off for the image overhang.
    for (const auto* pair : {&willStartButton, &didStartButton}) {
        platform::Button& button = **pair;
        button.setBorderColor(platform::Color::white());
        button.setClipsToBounds(false);
    }
    // The prompt lies over the image, the image over the date label.
    willStartButton->addSubview(willStartDateLabel());
    willStartButton->addSubview(willStartImage());
    willStartButton->addSubview(willStartPromptWordsLabel());
    didStartButton->addSubview(didStartDateLabel());
    didStartButton->addSubview(didStartImage());
    didStartButton->addSubview(didStartPromptWordsLabel());

    // After the getters above, every part member is set, so the members can be used directly. With
    // grapType 1, the coming button shows its image and hides its date label, and the running
    // button does the reverse.
    willStartPromptWordsLabel_->setText(coming ? "距离开始" : "即将开抢");
    willStartImage_->setHidden(!coming);
    willStartDateLabel_->setHidden(coming);
    didStartPromptWordsLabel_->setText(coming ? "已开抢" : "距离结束");
    didStartImage_->setHidden(coming);
    didStartDateLabel_->setHidden(!coming);
}

void PanicBuyingDetailSectionHeaderView::setModel(std::shared_ptr<PanicBuyingModel> model)
{
    // A null record is still stored, but it leaves the labels as they were.
    model_ = std::move(model);
    if (!model_)
        return;
    // The time goes to the tab that is not shown: with grapType 1 that is the running button's
    // date label. The getter dereferences that button, so the buttons must already exist.
    const std::string text = platform::json::textValue(model_->AnotherStartTime);
    (grapType == 1 ? didStartDateLabel() : willStartDateLabel())->setText(text);
}

// Without a live delegate, the tap is dropped.
void PanicBuyingDetailSectionHeaderView::handleWillStartButtonAction(platform::Button& button)
{
    if (auto delegate = delegate_.lock())
        delegate->handleWillStartAction(button);
}

// Without a live delegate, the tap is dropped.
void PanicBuyingDetailSectionHeaderView::handleDidStartButtonAction(platform::Button& button)
{
    if (auto delegate = delegate_.lock())
        delegate->handleDidStartAction(button);
}

// The prompt fills the top half of the button, measured when the label is made. A 187.5×55 button
// gives a 187.5×27.5 label at 0,0.
std::shared_ptr<platform::Label> PanicBuyingDetailSectionHeaderView::makePromptLabel(const platform::Button& button) const
{
    const platform::Rect frame = button.frame();
    auto label = std::make_shared<platform::Label>(platform::Rect{0, 0, frame.width, frame.height / 2});
    label->setTextColor(platform::Color::white());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::system(12));
    label->setBackgroundColor(platform::Color::clear());
    return label;
}

// The will-start image sits at x 2 and the did-start image at x -2. The hidden flag given here is
// overwritten by configureSubview.
std::shared_ptr<platform::ImageView> PanicBuyingDetailSectionHeaderView::makeImage(double x, const platform::Button& button,
                                                                                  bool hidden) const
{
    auto image = std::make_shared<platform::ImageView>(platform::Rect{x, -2, button.frame().width, kSelectedImageHeight});
    image->setImage(platform::Image::named("panicBuyingDetailSelected"));
    image->setBorderColor(platform::Color::rgb255(241, 241, 241));
    image->setHidden(hidden);
    return image;
}

// The date label starts at the prompt's bottom edge and fills the rest of the button: 55 - 27.5 =
// 27.5 high. Without a record its text is empty.
std::shared_ptr<platform::Label> PanicBuyingDetailSectionHeaderView::makeDateLabel(const platform::Label& prompt,
                                                                                   const platform::Button& button) const
{
    const platform::Rect above = prompt.frame();
    auto label = std::make_shared<platform::Label>(
        platform::Rect{above.x, above.maxY(), above.width, button.frame().height - above.height});
    label->setTextColor(platform::Color::white());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::system(12));
    label->setText(model_ ? platform::json::textValue(model_->AnotherStartTime) : "");
    return label;
}

// Each getter builds its part on its first call and returns the same member after that. The
// returned reference stays valid for as long as the header lives.
const std::shared_ptr<platform::ImageView>& PanicBuyingDetailSectionHeaderView::willStartImage()
{
    if (!willStartImage_)
        willStartImage_ = makeImage(2, *willStartButton, true);
    return willStartImage_;
}

const std::shared_ptr<platform::ImageView>& PanicBuyingDetailSectionHeaderView::didStartImage()
{
    if (!didStartImage_)
        didStartImage_ = makeImage(-2, *didStartButton, false);
    return didStartImage_;
}

const std::shared_ptr<platform::Label>& PanicBuyingDetailSectionHeaderView::willStartPromptWordsLabel()
{
    if (!willStartPromptWordsLabel_)
        willStartPromptWordsLabel_ = makePromptLabel(*willStartButton);
    return willStartPromptWordsLabel_;
}

const std::shared_ptr<platform::Label>& PanicBuyingDetailSectionHeaderView::didStartPromptWordsLabel()
{
    if (!didStartPromptWordsLabel_)
        didStartPromptWordsLabel_ = makePromptLabel(*didStartButton);
    return didStartPromptWordsLabel_;
}

// makeDateLabel reads the prompt's frame, so the prompt getter runs first here.
const std::shared_ptr<platform::Label>& PanicBuyingDetailSectionHeaderView::willStartDateLabel()
{
    if (!willStartDateLabel_)
        willStartDateLabel_ = makeDateLabel(*willStartPromptWordsLabel(), *willStartButton);
    return willStartDateLabel_;
}

const std::shared_ptr<platform::Label>& PanicBuyingDetailSectionHeaderView::didStartDateLabel()
{
    if (!didStartDateLabel_)
        didStartDateLabel_ = makeDateLabel(*didStartPromptWordsLabel(), *didStartButton);
    return didStartDateLabel_;
}
