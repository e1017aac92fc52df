#include "user/SetMyViewController.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/LoginPasswordItem.h"
#include "core/LoginViewController.h"
#include "core/RQAppDelegate.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "user/CacheUserInfo.h"

void SetMyViewController::logOutAction()
{
    auto& common = CommonInstance::instance();
    common.isLogin = false;
    common.userBean.loginToken.clear();
    ++common.sessionGeneration;

    auto& defaults = platform::UserDefaults::standard();
    defaults.setString("loginToken", "");
    defaults.setString("UserName", "");
    defaults.setString("autoLogin", "");
    LoginPasswordItem::clear();
    // Earlier versions kept the password in the defaults.
    if (!defaults.object("Pwd").is_null())
        defaults.setString("Pwd", "");
    defaults.synchronize();

    platform::NotificationCenter::defaultCenter().post("logoutSuccessUpdataUser");

    platform::WebShopClient::logout([](bool success) {
        if (!success)
            return;
        auto& cache = CacheUserInfo::sharedManage();
        cache.setIsValid(false);
        cache.setIsLogined(false);
        cache.defaultValue();
    });

    if (common.loginFirstMode()) {
        auto app = ConnectionManager::getAppDelegate();
        if (app && app->window) {
            auto login = std::make_shared<LoginViewController>();
            login->pushTag = "RootView";
            app->window->setRootViewController(std::make_shared<platform::NavigationController>(login));
        }
    } else if (auto stack = navigationController()) {
        stack->popViewControllerAnimated(true);
    }
}
