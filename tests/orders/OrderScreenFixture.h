#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/CommonInstance.h"
#include "devserver/SampleRoutes.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"

// The app launched against the stand-in server with its sample data, the
// sample reader signed in, and order screens pushed on the visible tab's stack.
class OrderScreenFixture : public ::testing::Test {
protected:
    static constexpr const char* kSampleToken = "c0ffee15-sample-token-13800138000";

    void SetUp() override
    {
        const char* source = std::getenv("QUELMORA_SOURCE_DIR");
        devserver::SampleRoutes::install(app.server(), std::string(source ? source : ".") + "/devserver/data");
        app.launch();
        CommonInstance::instance().userBean.loginToken = kSampleToken;
        CommonInstance::instance().isLogin = true;
    }

    std::shared_ptr<platform::NavigationController> stack()
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    }

    // Pushes the screen and lets the requests it starts be answered.
    void show(const std::shared_ptr<platform::ViewController>& screen)
    {
        stack()->pushViewController(screen, false);
        ASSERT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(0.5);
        // The requests that moving the clock started are answered too.
        ASSERT_TRUE(platform::testing::waitForRequests());
    }

    AppHarness app;
};
