/*
 * Lays out a centred 15-point label with a 2-point line directly under it, both sized in
 * proportion to a 375×667 screen.
 */
#include "core/MainClassCollectionViewCell.h"

#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

MainClassCollectionViewCell::MainClassCollectionViewCell(const platform::Rect& frame)
    : platform::CollectionViewCell(frame)
{
    platform::Size screen = platform::Device::screenSize();
    // A 375×667 screen gives a 50×38 label; a 414-wide screen gives a width of 55.2.
    double width = screen.width * 50 / 375;
    double height = screen.height * 38 / 667;
    label = std::make_shared<platform::Label>(platform::Rect{0, 0, width, height});
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::system(15));
    myView = std::make_shared<platform::View>(platform::Rect{0, height, width, 2});
    contentView()->addSubview(label);
    contentView()->addSubview(myView);
}
