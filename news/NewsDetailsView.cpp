/*
 * Builds the article page's six-button toolbar and passes each tap to its delegate by the tapped
 * button's tag. The constructor lays the buttons out in a row and puts count badges above the
 * comment and like buttons. assignmentWithComment later fills those badges, and fitBadge narrows
 * each one to its text.
 */
#include "news/NewsDetailsView.h"

#include "news/NewsDetailsDelegate.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kDetailsBadgeFontSize = 10;
// A badge narrows to its text only while the text is at most this wide.
constexpr double kDetailsNarrowBadgeText = 40;

} // namespace

NewsDetailsView::NewsDetailsView(const platform::Rect& frame)
    : platform::View(frame)
{
    // Tags run from 100 to 105, left to right, so button i sits at x = 10 + 53i: the first at 10,
    // the sixth at 275, each 30 by 30.
    for (int i = 0; i < 6; ++i) {
        auto button = std::make_shared<platform::Button>(platform::Rect{10 + 53.0 * i, 10, 30, 30});
        button->setTag(kFirstTag + i);
        button->setBackgroundImage(platform::Image::named("NewsDetImg" + std::to_string(i + 1)));
        // The toolbar owns its buttons, so their actions may refer to it.
        button->addAction(platform::ControlEvent::TouchUpInside,
                          [this](platform::Control& control) { selectNewsDetailBtn(static_cast<platform::Button&>(control)); });
        addSubview(button);
        // A badge sits 15 points right of its button and 8 points above it. For example, the third
        // button at 116, 10 gets its badge at 131, 2.
        const platform::Rect badge{button->frame().x + 15, button->frame().y - 8, 50, 15};
        // Tag 102 is the comment button and 103 the like button, matching how selectNewsDetailBtn
        // dispatches them.
        if (button->tag() == 102) {
            commentLabel_ = createCountLabelWithFrame(badge);
            addSubview(commentLabel_);
        } else if (button->tag() == 103) {
            zambiaLabel_ = createCountLabelWithFrame(badge);
            addSubview(zambiaLabel_);
        }
    }
}

std::shared_ptr<platform::Label> NewsDetailsView::createCountLabelWithFrame(const platform::Rect& frame)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setTextColor(platform::Color::white());
    label->setBackgroundColor(platform::Color::red());
    label->setCornerRadius(5);
    label->setClipsToBounds(true);
    label->setLineBreakMode(platform::LineBreakMode::WordWrap);
    return label;
}

void NewsDetailsView::assignmentWithComment(const std::string& commentCount, const std::string& zambiaCount)
{
    // A removed badge still gets its text and fitting below, but nothing here adds it back.
    if (commentCount.empty())
        commentLabel_->removeFromSuperview();
    if (zambiaCount.empty())
        zambiaLabel_->removeFromSuperview();
    commentLabel_->setText(commentCount);
    zambiaLabel_->setText(zambiaCount);
    fitBadge(*commentLabel_);
    fitBadge(*zambiaLabel_);
}

void NewsDetailsView::fitBadge(platform::Label& label)
{
    const platform::Font font = platform::Font::system(kDetailsBadgeFontSize);
    const double width = platform::TextMeasure::size(label.text(), font).width;
    // Text wider than 40 points keeps the label's own font and 50-point width. Narrower text gets
    // the 10-point font and a width of text plus 10, so 18 points of text gives 28.
    if (width > kDetailsNarrowBadgeText)
        return;
    label.setFont(font);
    platform::Rect frame = label.frame();
    frame.width = width + 10;
    label.setFrame(frame);
}

void NewsDetailsView::selectNewsDetailBtn(const platform::Button& button)
{
    auto delegate = delegate_.lock();
    // The delegate is held weakly, so once the page is gone a tap does nothing.
    if (!delegate)
        return;
    switch (button.tag()) {
    case 100: delegate->backAction(); break;
    case 101: delegate->fontSizeAction(); break;
    case 102: delegate->commDetailAction(); break;
    case 103: delegate->thumbUpAction(); break;
    case 104: delegate->collectionAction(); break;
    case 105: delegate->shareAction(); break;
    default: break;
    }
}
