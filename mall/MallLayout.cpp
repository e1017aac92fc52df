#include "mall/MallLayout.h"

#include "core/BarsInset.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace MallLayout {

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
    BarsInset::adjust(list);
}

} // namespace MallLayout
