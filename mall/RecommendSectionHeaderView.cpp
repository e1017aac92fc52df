/*
 * Builds the header's single label when the view is made; the screen sets its text later.
 */
#include "mall/RecommendSectionHeaderView.h"

#include "core/RQAppDelegate.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

RecommendSectionHeaderView::RecommendSectionHeaderView(const platform::Rect& frame)
    : platform::CollectionReusableView(frame)
{
    // The label starts 10 in from the left and runs to the screen's right edge, 30 high, whatever
    // frame the header itself gets.
    nameLabel = std::make_shared<platform::Label>(
        platform::Rect{10, 0, platform::Device::screenSize().width - 10, 30});
    nameLabel->setFont(platform::Font::system(15));
    nameLabel->setTextColor(RQAppDelegate::getChooseColor());
    addSubview(nameLabel);
}
