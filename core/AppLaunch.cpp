#include "core/AppLaunch.h"

#include <memory>

#include "core/RQAppDelegate.h"
#include "platform/ui/Application.h"

void launchApplication(const nlohmann::json& launchOptions)
{
    auto& app = platform::Application::shared();
    app.setDelegate(std::make_shared<RQAppDelegate>());
    app.launch(launchOptions.is_null() ? nlohmann::json::object() : launchOptions);
}
