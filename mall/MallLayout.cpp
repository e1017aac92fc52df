#include "mall/MallLayout.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"

namespace MallLayout {

namespace {
constexpr double kMallStatusBarHeight = 20;
} // namespace

std::shared_ptr<platform::Label> addLabel(platform::View& parent, const platform::Rect& frame, double size,
                                          const platform::Color& color)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(platform::Font::system(size));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

void adjustForBars(platform::ScrollView& list)
{
    const double top = kMallStatusBarHeight + platform::NavigationBar::kHeight;
    list.setContentInset({top, 0, 0, 0});
    list.setContentOffset({0, -top});
}

} // namespace MallLayout
