/*
 * Builds the whole app around a test and takes it down again. The constructor readies the
 * allocator, the main run loop, the virtual clock and the server, then points the settings at that
 * server and registers the screens. launch and relaunch start the app and wait for its requests.
 * endProcess resets the shared singletons so the next launch begins as a new process in the same
 * home.
 */
#include "tests/support/AppHarness.h"

#include <stdexcept>

#include "app/AppScreens.h"
#include "core/AppLaunch.h"
#include "core/CommonInstance.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "devserver/BaseUrlOverrides.h"
#include "platform/foundation/Allocator.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/WebImageCache.h"
#include "platform/net/WebImageManager.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Application.h"
#include "user/CacheUserInfo.h"

AppHarness::AppHarness()
{
    platform::limitAllocatorArenas();
    platform::RunLoop::main().bindToCurrentThread();
    // A clock that is already virtual keeps its current time rather than being moved back to the
    // test epoch.
    if (!platform::Clock::isVirtual())
        platform::Clock::useVirtual(platform::testing::kTestEpoch);
    server_.start();
    // This must follow start(), because the server's base URL, with its port, is known only once
    // it runs.
    platform::Settings::setOverrides(devserver::BaseUrlOverrides::pointingAt(server_.baseUrl()));

    AppScreens::registerAll();
}

AppHarness::~AppHarness()
{
    // The process ends before the server stops, so requests still in flight can be answered rather
    // than fail.
    endProcess();
    server_.stop();
    platform::Settings::reset();
}

void AppHarness::stopServer()
{
    server_.stop();
}

void AppHarness::launch(const nlohmann::json& options)
{
    launchApplication(options);
    // A launch whose requests take longer than 10 seconds throws, so a test never goes on to read
    // a half-loaded app.
    if (!platform::testing::waitForRequests(10.0))
        throw std::runtime_error("the launch's requests did not end in time");
}

void AppHarness::relaunch(const nlohmann::json& options)
{
    endProcess();
    launch(options);
}

void AppHarness::endProcess()
{
    // Requests still in flight would answer into the next process.
    platform::testing::waitForRequests(10.0);
    platform::Application::shared().reset();
    // A new process starts with no picture decoded; the disk cache stays with the home.
    platform::WebImageManager::shared().cancelAll();
    platform::WebImageCache::shared().clearMemory();
    platform::RunLoop::main().reset();
    platform::NotificationCenter::defaultCenter().reset();
    CommonInstance::reset();
    MessageTool::reset();
    CacheUserInfo::reset();
    platform::UserDefaults::standard().reload();
}

std::shared_ptr<RQAppDelegate> AppHarness::delegate() const
{
    return std::dynamic_pointer_cast<RQAppDelegate>(platform::Application::shared().delegate());
}

std::shared_ptr<platform::Window> AppHarness::window() const
{
    auto app = delegate();
    // Null when no delegate of type RQAppDelegate is set, as before the first launch.
    return app ? app->window : nullptr;
}
