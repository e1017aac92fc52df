/*
 * Builds the about screen's views in code and registers that builder under the controller's layout
 * name. loadView loads the layout with the controller as owner, so the builder fills its image and
 * label fields. viewDidLoad then sets the picture, name, version and support text, and it
 * dereferences those fields without checks.
 */
#include "user/AboutUsViewController.h"

#include <functional>

#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

using AboutScreen = AboutUsViewController;

// Makes a full-width centred label, size+6 points high, and adds it to root. For example, y 100
// and size 20 give the frame (0, 100, width, 26).
std::shared_ptr<platform::Label> aboutCentredLabel(platform::View& root, double y, double size)
{
    auto label = std::make_shared<platform::Label>(platform::Rect{0, y, root.frame().width, size + 6});
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::system(size));
    label->setTextColor(platform::Color::rgb255(50, 50, 50));
    root.addSubview(label);
    return label;
}

// The picture in the middle, the name and version above it, the support text
// along the bottom.
platform::LayoutBundle::Objects buildAboutUs(AboutScreen* owner)
{
    const platform::Size screen = platform::Device::screenSize();
    auto root = std::make_shared<platform::View>(platform::Rect{0, 0, screen.width, screen.height});
    root->setBackgroundColor(platform::Color::white());
    // Without an owner, only the white root is returned and no fields are set.
    if (!owner)
        return {root};
    // Added first, so every later subview sits above it.
    owner->bgImage = std::make_shared<platform::ImageView>(root->bounds());
    root->addSubview(owner->bgImage);
    owner->appNameTitle = aboutCentredLabel(*root, 100, 20);
    owner->verTitle = aboutCentredLabel(*root, 135, 15);
    // Centred horizontally: on a screen 320 points wide, x is (320 − 180) / 2 = 70.
    const double side = 180;
    owner->DimensionImage =
        std::make_shared<platform::ImageView>(platform::Rect{(screen.width - side) / 2, 180, side, side});
    root->addSubview(owner->DimensionImage);
    owner->CompanyTitle = aboutCentredLabel(*root, screen.height - 60, 13);
    return {root};
}

} // namespace

void AboutUsViewController::loadView()
{
    // Registers the builder only once; later loads reuse it.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout<AboutScreen>(
            kLayoutName, std::function<platform::LayoutBundle::Objects(AboutScreen*)>(buildAboutUs));
    auto objects = platform::LayoutBundle::load(kLayoutName, this);
    // If the load yields nothing or leaves appNameTitle unset, the builder is called directly so
    // viewDidLoad finds its fields set.
    if (objects.empty() || !appNameTitle)
        objects = buildAboutUs(this);
    // The first object is the root view.
    setView(objects.front());
}

void AboutUsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("关于我们", true);
    DimensionImage->setImage(platform::Image::named("generator.png"));
    appNameTitle->setText(kAppDisplayName);
    verTitle->setText(std::string("当前版本:V") + kVersion);
    CompanyTitle->setText(platform::Settings::value("AboutSupportText"));
}
