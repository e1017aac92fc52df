/*
 * Reads and sets the shared state that launch tests check: the user defaults, the channel titles
 * in CommonInstance and the window's root screen. It also writes a sample signed-in reader into
 * both CommonInstance and the user defaults.
 */
#include "tests/support/LaunchSupport.h"

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "platform/foundation/UserDefaults.h"

std::string LaunchSupport::stored(const std::string& key)
{
    return platform::UserDefaults::standard().stringForKey(key).value_or("<absent>");
}

std::vector<std::string> LaunchSupport::channelNames()
{
    std::vector<std::string> names;
    for (const auto& channel : CommonInstance::instance().newsTitleArray)
        names.push_back(channel->classifyName);
    return names;
}

std::string LaunchSupport::columnList(const std::vector<std::string>& names)
{
    nlohmann::json list = nlohmann::json::array();
    int id = 1;
    for (const auto& name : names) {
        // Id and SortIndex both count from 1 in the given order, so {"甲","乙"} gives ids 1 and 2,
        // each with Type 4 and an empty Url.
        list.push_back({{"Id", id}, {"Name", name}, {"SortIndex", id}, {"Type", 4}, {"Url", ""}});
        ++id;
    }
    return list.dump();
}

std::string LaunchSupport::rootClass(const AppHarness& app)
{
    // Precondition: the app has been launched, so the window and its root screen exist.
    auto root = app.window()->rootViewController();
    if (auto stack = std::dynamic_pointer_cast<platform::NavigationController>(root))
        return "NavigationController/" + stack->topViewController()->className();
    return root->className();
}

void LaunchSupport::signInSampleReader()
{
    auto& common = CommonInstance::instance();
    common.isLogin = true;
    common.userBean.userId = 42;
    common.userBean.loginToken = "T-1";
    platform::UserDefaults::standard().setString("UserName", "13800138000");
    platform::UserDefaults::standard().setString("DeviceKey", "DEV-9");
}
