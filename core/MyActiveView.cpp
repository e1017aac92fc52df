/*
 * Builds a row of title buttons across the screen, with grey separators between neighbours and an
 * underline under each button, and keeps one button in the theme colour. A tap turns the button's
 * tag back into its index, tells the weakly held delegate, then recolours the row through select.
 * The first title starts selected.
 */
#include "core/MyActiveView.h"

#include <cmath>

#include "core/RQAppDelegate.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

namespace {

// Index i is stored as tag 100+i, and buttonDonwRecover subtracts it back.
constexpr int kMyActiveFirstTag = 100;
const platform::Color kMyActiveTitleGrey = platform::Color::rgb255(50, 50, 50);
const platform::Color kMyActiveLineGrey = platform::Color::rgba(0.73, 0.768, 0.776, 0.7);

} // namespace

double MyActiveView::buttonWidth(double screenWidth, std::size_t count)
{
    if (count == 0)
        return 0;
    const double n = static_cast<double>(count);
    // Margins of 10 on each side plus a 1-point gap between buttons: 375 points wide with 3 titles
    // gives floor((375-2-20)/3)=117, clamped at 0 on a too-narrow screen.
    return std::max(0.0, std::floor((screenWidth - (n - 1) - 20) / n));
}

MyActiveView::MyActiveView(const platform::Rect& frame, const std::vector<std::string>& titles)
    : platform::View(frame)
{
    const double width = buttonWidth(platform::Device::screenSize().width, titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // x steps by width+1, leaving a 1-point gap for the separator: 10, 128 and 246 for a width
        // of 117.
        const double x = 10 + static_cast<double>(i) * (width + 1);
        auto button = std::make_shared<platform::Button>(platform::Rect{x, 0, width, kButtonHeight});
        button->setTitle(titles[i]);
        button->titleLabel()->setFont(platform::Font::system(18));
        button->setTitleColor(kMyActiveTitleGrey);
        button->setBackgroundColor(platform::Color::white());
        button->setTag(kMyActiveFirstTag + static_cast<int>(i));
        // The view owns its buttons, so their actions may refer to it.
        button->addAction(platform::ControlEvent::TouchUpInside,
                          [this](platform::Control& control) { buttonDonwRecover(static_cast<platform::Button&>(control)); });
        addSubview(button);
        titleBtnArr_.push_back(button);
        if (i + 1 < titles.size()) {
            auto separator = std::make_shared<platform::View>(platform::Rect{x + width, 5, 1, 35});
            separator->setBackgroundColor(kMyActiveLineGrey);
            addSubview(separator);
        }
        auto underline = std::make_shared<platform::View>(platform::Rect{x + 3, kButtonHeight, width - 6, 1});
        underline->setBackgroundColor(kMyActiveLineGrey);
        addSubview(underline);
        underlineArr_.push_back(underline);
    }
    // An empty title list leaves no button selected.
    if (!titleBtnArr_.empty())
        select(0);
}

void MyActiveView::buttonDonwRecover(const platform::Button& button)
{
    const int index = button.tag() - kMyActiveFirstTag;
    // A tag outside the row is ignored, with no delegate call and no recolouring.
    if (index < 0 || static_cast<std::size_t>(index) >= titleBtnArr_.size())
        return;
    // The delegate hears the tap before the row is recoloured, even when the title was already
    // selected.
    if (auto delegate = delegate_.lock())
        delegate->MyActiveViewdidSelect(index);
    select(index);
}

void MyActiveView::select(int index)
{
    selected_ = index;
    // The theme colour is read on every selection, so a changed theme shows at the next tap.
    const platform::Color theme = RQAppDelegate::getChooseColor();
    for (std::size_t i = 0; i < titleBtnArr_.size(); ++i) {
        const bool chosen = static_cast<int>(i) == index;
        titleBtnArr_[i]->setTitleColor(chosen ? theme : kMyActiveTitleGrey);
        titleBtnArr_[i]->setSelected(chosen);
        underlineArr_[i]->setBackgroundColor(chosen ? theme : kMyActiveLineGrey);
    }
}
