#include "core/MyActiveView.h"

#include "core/RQAppDelegate.h"
#include "platform/ui/Button.h"

namespace {
constexpr double kUnderlineHeight = 2;
const platform::Color kTitleColor = platform::Color::white(0.4);
} // namespace

MyActiveView::MyActiveView(const platform::Rect& frame, const std::vector<std::string>& titles)
    : platform::View(frame)
{
    setBackgroundColor(platform::Color::white());
    const platform::Color theme = RQAppDelegate::getChooseColor();
    double width = titles.empty() ? 0 : frame.width / static_cast<double>(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = std::make_shared<platform::Button>(
            platform::Rect{width * static_cast<double>(i), 0, width, frame.height - kUnderlineHeight});
        button->setTitle(titles[i]);
        button->setTitleColor(kTitleColor);
        button->setTitleColor(theme, platform::ControlState::Selected);
        int index = static_cast<int>(i);
        // The view owns its buttons, so their actions may refer to it.
        button->addAction(platform::ControlEvent::TouchUpInside, [this, index](platform::Control&) { tapped(index); });
        addSubview(button);
        buttons_.push_back(button);
    }
    underline_ = std::make_shared<platform::View>(
        platform::Rect{0, frame.height - kUnderlineHeight, width, kUnderlineHeight});
    underline_->setBackgroundColor(theme);
    addSubview(underline_);
    if (!buttons_.empty())
        select(0);
}

void MyActiveView::tapped(int index)
{
    if (auto delegate = delegate_.lock())
        delegate->MyActiveViewdidSelect(index);
    select(index);
}

void MyActiveView::select(int index)
{
    selected_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setSelected(static_cast<int>(i) == index);
    platform::Rect line = underline_->frame();
    line.x = buttons_[static_cast<std::size_t>(index)]->frame().x;
    underline_->setFrame(line);
}
