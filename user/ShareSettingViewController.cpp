/*
 * Builds the share-settings screen in code and shows each platform's bound state as the shared
 * share client reports it. loadView registers the builder under the layout name when no layout has
 * it, then loads that layout with this screen as owner. If the load gives nothing or leaves the
 * labels unset, it builds the views directly, so viewDidLoad and checkState can use both labels. A
 * tap on a row reaches toggle through a weak call, and toggle ends by calling checkState again.
 */
#include "user/ShareSettingViewController.h"

#include <functional>

#include "platform/clients/ShareClient.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

using Screen = ShareSettingViewController;

// Below the navigation bar.
constexpr double kShareSettingTop = 64;
// The first row sits at 64 + 10 = 74 and ends at 124, and the second starts at 64 + 11 + 50 = 125,
// which leaves a one-point gap between the rows.
constexpr double kShareSettingRowHeight = 50;

// An authorised account whose token has run out counts as unbound, so a tap on it signs in again
// instead of revoking.
bool shareAccountBound(const std::string& platform)
{
    auto& client = platform::ShareClient::shared();
    return client.isAuthorized(platform) && !client.isTokenExpired(platform);
}

// One row: the platform's name at the left over the whole row's button, its
// state at the right.
std::shared_ptr<platform::Button> shareSettingRow(platform::View& root, double y, const std::string& name,
                                                  std::shared_ptr<platform::Label>& state)
{
    const double width = root.frame().width;
    auto row = std::make_shared<platform::Button>(platform::Rect{0, y, width, kShareSettingRowHeight});
    row->setBackgroundColor(platform::Color::white());
    row->setTitle(name);
    row->setTitleColor(platform::Color::rgb255(50, 50, 50));
    row->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Left);
    row->setContentEdgeInsets({0, 15, 0, 0});
    root.addSubview(row);
    // The label ends 15 points from the right edge, and 15 + 20 + 15 fills the 50-point row. On a
    // 320-wide root it spans x 205 to 305.
    state = std::make_shared<platform::Label>(platform::Rect{width - 115, y + 15, 100, 20});
    state->setTextAlignment(platform::TextAlignment::Right);
    state->setFont(platform::Font::system(15));
    root.addSubview(state);
    return row;
}

platform::LayoutBundle::Objects buildShareSetting(Screen* owner)
{
    const platform::Size screen = platform::Device::screenSize();
    auto root = std::make_shared<platform::View>(platform::Rect{0, 0, screen.width, screen.height});
    root->setBackgroundColor(platform::Color::rgb255(240, 240, 240));
    // Without an owner, only the grey root is returned and no row or action is made.
    if (!owner)
        return {root};
    owner->xinlangButton = shareSettingRow(*root, kShareSettingTop + 10, "新浪微博", owner->xinlangStatue);
    owner->tengxunButton =
        shareSettingRow(*root, kShareSettingTop + 11 + kShareSettingRowHeight, "腾讯微博", owner->tengxunState);
    // The actions hold the screen weakly. The screen owns the buttons, so a strong capture would
    // make a cycle that keeps it alive.
    std::weak_ptr<platform::ViewController> weak = owner->weak_from_this();
    owner->xinlangButton->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(weak, &Screen::bindXinlang));
    owner->tengxunButton->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(weak, &Screen::bindTengxun));
    return {root};
}

} // namespace

void ShareSettingViewController::loadView()
{
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout<Screen>(
            kLayoutName, std::function<platform::LayoutBundle::Objects(Screen*)>(buildShareSetting));
    auto objects = platform::LayoutBundle::load(kLayoutName, this);
    // checkState and viewDidLoad dereference the labels unchecked, so a load that did not fill
    // them is replaced by a direct build.
    if (objects.empty() || !xinlangStatue)
        objects = buildShareSetting(this);
    setView(objects.front());
}

void ShareSettingViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("分享设置", true);
    // The labels exist here because loadView has already run.
    for (const auto& label : {xinlangStatue, tengxunState})
        label->setTextColor(platform::Color::rgb255(74, 91, 129));
    checkState();
}

void ShareSettingViewController::checkState()
{
    xinlangStatue->setText(shareAccountBound(kSina) ? "已绑定" : "未绑定");
    tengxunState->setText(shareAccountBound(kTencent) ? "已绑定" : "未绑定");
}

void ShareSettingViewController::bindXinlang()
{
    toggle(kSina);
}

void ShareSettingViewController::bindTengxun()
{
    toggle(kTencent);
}

void ShareSettingViewController::toggle(const std::string& platform)
{
    // Whatever the client answers, both labels show its state anew.
    auto refresh = platform::weakCall(this, &Screen::checkState);
    auto& client = platform::ShareClient::shared();
    if (shareAccountBound(platform))
        client.revokeAuthorization(platform, refresh);
    else
        client.post({platform}, "", nullptr, refresh);
}
