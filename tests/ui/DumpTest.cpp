/*
 * Builds a login screen under a navigation controller, adds a text toast and an alert, and
 * compares UiDriver's dump with exact text. The dump lists the view tree indented by depth, with
 * class names, frames, text and state words. Hidden views and pages scrolled out of view are left
 * out. The toast and alert each follow on a line of their own, and the navigation stack lists
 * screens by class name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

using namespace platform;
using platform::testing::UiDriver;

namespace {

// The "screen:" line of the dump and navigationStack both name the screen by its className.
class LoginViewController : public ViewController {
public:
    std::string className() const override { return "LoginViewController"; }
    void viewDidLoad() override
    {
        setTitle("登  录");
        auto content = std::make_shared<View>(Rect{0, 64, 375, 603});
        view()->addSubview(content);
        auto name = std::make_shared<Label>(Rect{25, 15, 60, 21});
        name->setText("用户名:");
        content->addSubview(name);
        auto field = std::make_shared<TextField>(Rect{88, 11, 255, 30});
        field->setPlaceholder("请输入用户名");
        field->setKeyboardType(KeyboardType::NumberPad);
        content->addSubview(field);
        auto password = std::make_shared<TextField>(Rect{88, 71, 255, 30});
        password->setText("secret");
        password->setSecureTextEntry(true);
        content->addSubview(password);
        // The zero-size frame comes out as 51 by 31 in the dump, so the switch sizes itself.
        auto remember = std::make_shared<Switch>(Rect{10, 120, 0, 0});
        remember->setOn(true);
        content->addSubview(remember);
        // A hidden view does not appear in the dump.
        auto hidden = std::make_shared<Label>(Rect{0, 0, 10, 10});
        hidden->setText("不可见");
        hidden->setHidden(true);
        content->addSubview(hidden);
        auto login = std::make_shared<Button>(Rect{240, 170, 125, 30});
        login->setTitle("登录");
        // A disabled button is dumped with the word "disabled".
        login->setEnabled(false);
        content->addSubview(login);
        // A pager: only the page in view is on screen.
        auto pager = std::make_shared<ScrollView>(Rect{0, 220, 375, 100});
        pager->setContentSize({750, 100});
        content->addSubview(pager);
        // The second page starts at x 375, outside the pager's 375-wide view, so only the first
        // page appears in the dump.
        for (int i = 0; i < 2; ++i) {
            auto page = std::make_shared<Label>(Rect{375.0 * i, 0, 375, 100});
            page->setText(i == 0 ? "第一页" : "第二页");
            pager->addSubview(page);
        }
        // The field that becomes first responder is marked "first-responder" in the dump.
        field->becomeFirstResponder();
    }
};

} // namespace

TEST(DumpTest, SmallScreenWithToastAndAlert)
{
    auto window = std::make_shared<Window>();
    auto nav = std::make_shared<NavigationController>(std::make_shared<LoginViewController>());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();

    // The text-mode HUD does not appear in the view tree. It gets a "toast:" line after the tree.
    auto toast = Hud::showHUDAddedTo(window, false);
    toast->setMode(HudMode::Text);
    toast->setLabelText("输入框不能为空");
    // An alert with no delegate and a single button. Once shown, it appears as its title, its
    // message and a bracketed list of its buttons.
    auto alert = std::make_shared<AlertView>("提示", "请求超时, 请检查网络连接", std::weak_ptr<AlertViewDelegate>{},
                                             "确认");
    alert->show();

    UiDriver ui;
    // The secure field shows one dot per character of its six-character text. The title label sits
    // inside the navigation bar at y 20, not in the content tree.
    EXPECT_EQ(ui.dump(), "screen: LoginViewController\n"
                         "View (0,0,375,667)\n"
                         "  View (0,0,375,667)\n"
                         "    View (0,64,375,603)\n"
                         "      Label (25,15,60,21) \"用户名:\"\n"
                         "      TextField (88,11,255,30) first-responder placeholder=\"请输入用户名\" keyboard=number-pad\n"
                         "      TextField (88,71,255,30) \"••••••\" secure\n"
                         "      Switch (10,120,51,31) on\n"
                         "      Button (240,170,125,30) \"登录\" disabled\n"
                         "      ScrollView (0,220,375,100)\n"
                         "        Label (0,0,375,100) \"第一页\"\n"
                         "  NavigationBar (0,20,375,44)\n"
                         "    Label (166.5,11.8,42,20.4) \"登  录\"\n"
                         "toast: \"输入框不能为空\"\n"
                         "alert: \"提示\" \"请求超时, 请检查网络连接\" [\"确认\"]\n");
    // The stack holds only the root screen, named by className.
    EXPECT_EQ(ui.navigationStack(), std::vector<std::string>{"LoginViewController"});
}
