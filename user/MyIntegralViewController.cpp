/*
 * Builds the "我的vu" coin screen. loadView takes its views from the bundle layout kLayoutName and
 * registers buildMyCoins as that layout on first use; buildMyCoins stores the balance label, the
 * two areas and the three image views on the controller it is given. viewDidLoad then fills the
 * balance from integralStr, tints the pictures with the theme colour and attaches a single-tap
 * recognizer to each area. Those taps lead to taskViewAction or mallViewAction, and through push
 * onto the navigation stack. loadView must set IntegralLib, taskView and mallView first, because
 * viewDidLoad uses them without checks.
 */
#include "user/MyIntegralViewController.h"

#include "core/CellParts.h"
#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "local/FoundUpViewController.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "user/MyCenterViewController.h"
#include "user/OrangeCoinStoreViewController.h"

namespace {

using MyCoins = MyIntegralViewController;

platform::Color myCoinsGrey(double level)
{
    // Equal channels give a grey: 240 is the light page background and 50 the dark text.
    return platform::Color::rgb255(level, level, level);
}

// One tappable area: its picture above its caption.
std::shared_ptr<platform::View> buildMyCoinsArea(const platform::Rect& frame, const char* caption,
                                                 std::weak_ptr<platform::ImageView>& picture)
{
    auto area = std::make_shared<platform::View>(frame);
    area->setBackgroundColor(platform::Color::white());
    // A 50-point picture centred in the area: a 187-wide area puts it at x 68.5.
    auto image = std::make_shared<platform::ImageView>(platform::Rect{(frame.width - 50) / 2, 20, 50, 50});
    area->addSubview(image);
    // picture is only a weak handle; the area owns the image view through addSubview.
    picture = image;
    auto label = CellParts::addLabel(*area, {0, 80, frame.width, 20}, 15, myCoinsGrey(50));
    label->setText(caption);
    label->setTextAlignment(platform::TextAlignment::Center);
    return area;
}

// The layout: the balance with its picture at the top, the two areas side by
// side under it.
platform::LayoutBundle::Objects buildMyCoins(MyCoins* owner)
{
    const platform::Size size = platform::Device::screenSize();
    auto root = std::make_shared<platform::View>(platform::Rect{0, 0, size.width, size.height});
    root->setBackgroundColor(myCoinsGrey(240));
    // The white top block runs from y 64 to 224, and the areas start at 234, leaving a 10-point
    // grey band.
    auto top = std::make_shared<platform::View>(platform::Rect{0, 64, size.width, 160});
    top->setBackgroundColor(platform::Color::white());
    root->addSubview(top);
    auto coin = std::make_shared<platform::ImageView>(platform::Rect{(size.width - 60) / 2, 20, 60, 60});
    top->addSubview(coin);
    auto caption = CellParts::addLabel(*top, {0, 88, size.width, 20}, 14, myCoinsGrey(100));
    caption->setText("我的vu");
    caption->setTextAlignment(platform::TextAlignment::Center);
    auto balance = CellParts::addLabel(*top, {0, 112, size.width, 36}, 30, myCoinsGrey(50));
    balance->setTextAlignment(platform::TextAlignment::Center);

    // The width less a 1-point gap, halved: on a 375-point screen each area is 187 wide and the
    // second starts at 188, so the grey background shows as a divider.
    const double half = (size.width - 1) / 2;
    std::weak_ptr<platform::ImageView> taskPicture;
    std::weak_ptr<platform::ImageView> mallPicture;
    auto task = buildMyCoinsArea({0, 234, half, 110}, "我的任务", taskPicture);
    auto mall = buildMyCoinsArea({half + 1, 234, half, 110}, "vu商城", mallPicture);
    root->addSubview(task);
    root->addSubview(mall);
    // The members are filled only when an owner is given.
    if (owner) {
        owner->IntegralLib = balance;
        owner->IntegralImgView = coin;
        owner->taskView = task;
        owner->mallView = mall;
        owner->taskImgView = taskPicture;
        owner->mallImgView = mallPicture;
    }
    return {root};
}

} // namespace

void MyIntegralViewController::loadView()
{
    // The builder is registered only once, then reused by every later load.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout<MyCoins>(kLayoutName,
                                                        std::function<platform::LayoutBundle::Objects(MyCoins*)>(buildMyCoins));
    auto objects = platform::LayoutBundle::load(kLayoutName, this);
    // If the layout gives nothing, or leaves a needed member unset, the views are built directly
    // so viewDidLoad has them.
    if (objects.empty() || !IntegralLib || !taskView || !mallView)
        objects = buildMyCoins(this);
    // The root view is the first object of the layout.
    setView(objects.front());
}

void MyIntegralViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("我的vu", true);
    const platform::Color theme = RQAppDelegate::getChooseColor();
    IntegralLib->setText(integralStr);
    IntegralLib->setTextColor(theme);
    // The image views are held weakly; one that is gone is skipped.
    const std::pair<std::weak_ptr<platform::ImageView>*, const char*> pictures[] = {
        {&IntegralImgView, "MyIntegralImg"}, {&taskImgView, "MyTaskImg"}, {&mallImgView, "MyMallImg"}};
    for (const auto& [view, name] : pictures)
        if (auto picture = view->lock())
            picture->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named(name), theme));
    // Each area gets its own recognizer, and the tap calls the paired member action on this
    // controller through weakCall.
    for (const auto& [area, action] : {std::pair{taskView, &MyCoins::taskViewAction}, std::pair{mallView, &MyCoins::mallViewAction}}) {
        auto tap = std::make_shared<platform::TapGestureRecognizer>(platform::weakCall(this, action));
        tap->setNumberOfTapsRequired(1);
        tap->setNumberOfTouchesRequired(1);
        area->setUserInteractionEnabled(true);
        area->addGestureRecognizer(tap);
    }
}

void MyIntegralViewController::taskViewAction()
{
    // userIdx is whatever the opener set; a null page is dropped by push.
    push(MyCenterViewController::coinDetailsPage(userIdx, "day", "我的任务"));
}

void MyIntegralViewController::mallViewAction()
{
    push(std::make_shared<OrangeCoinStoreViewController>());
}

void MyIntegralViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    // A null screen is ignored, and without a navigation controller nothing is pushed.
    if (!screen)
        return;
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
