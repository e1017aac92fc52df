/*
 * Builds the channel editor's header bar hidden, with a section title, a hidden drag hint and a
 * rounded, bordered sort button in the theme colour. A tap reaches sortBtnAction through the bar
 * that holds the button. That method flips the button's selected state, which is the only record
 * of sort mode, and posts the sort notification.
 */
#include "news/DeleteBar.h"

#include "core/RQAppDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

using platform::Color;
using platform::Font;

namespace {
constexpr const char* kChooseTitle = "选 择";
constexpr const char* kDoneTitle = "完 成";
} // namespace

DeleteBar::DeleteBar(const platform::Rect& frame) : View(frame)
{
    setHidden(true);
    setBackgroundColor(Color::white(238.0 / 255));

    auto title = std::make_shared<platform::Label>(platform::Rect{20, 0, 60, 30});
    title->setText("我的频道");
    title->setFont(Font::system(14));
    title->setTextColor(Color::white(111.0 / 255));
    addSubview(title);

    hitText = std::make_shared<platform::Label>(platform::Rect{90, 10, 100, 11});
    hitText->setText("拖拽可以排序");
    hitText->setFont(Font::system(11));
    hitText->setTextColor(Color::white(170.0 / 255));
    hitText->setHidden(true);
    addSubview(hitText);

    Color theme = RQAppDelegate::getChooseColor();
    double width = platform::Device::screenSize().width;
    sortBtn = std::make_shared<platform::Button>(platform::Rect{width - 100, 5, 50, 20});
    sortBtn->setTitle(kChooseTitle);
    sortBtn->setTitleColor(theme);
    sortBtn->titleLabel()->setFont(Font::system(13));
    sortBtn->setCornerRadius(5);
    sortBtn->setClipsToBounds(true);
    sortBtn->setBorderColor(theme);
    sortBtn->setBorderWidth(0.5);
    // The action captures nothing and finds its bar as the button's superview, so a button outside
    // a DeleteBar does nothing on tap.
    sortBtn->addAction(platform::ControlEvent::TouchUpInside, [](platform::Control& sender) {
        if (auto bar = std::dynamic_pointer_cast<DeleteBar>(sender.superview()))
            bar->sortBtnAction(std::static_pointer_cast<platform::Button>(sender.shared_from_this()));
    });
    addSubview(sortBtn);
}

void DeleteBar::sortBtnAction(const std::shared_ptr<platform::Button>& button)
{
    if (!button)
        return;
    // Selected means sorting. On the first tap the button is not selected, so it gets the done
    // title, the hint shows and the button turns selected; the next tap undoes all three.
    bool sorting = button->isSelected();
    button->setTitle(sorting ? kChooseTitle : kDoneTitle);
    hitText->setHidden(sorting);
    button->setSelected(!sorting);
    // Posted after the flip, so an observer that reads the button's selected state sees the new
    // mode.
    platform::NotificationCenter::defaultCenter().post(kSortNotification, button);
}
