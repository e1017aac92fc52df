#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Reachability.h"
#include "platform/testing/StandIns.h"
#include "platform/testing/StartedRequests.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/OverlayStack.h"
#include "platform/ui/Transition.h"
#include "platform/ui/WebView.h"

namespace platform::testing {

namespace {
class ResetBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { resetState(); }

    static void resetState()
    {
        // Screens go first: their destructors may still post work or observe.
        Transition::reset();
        OverlayStack::reset();
        Application::shared().reset();
        Keyboard::reset();
        Device::reset();
        RunLoop::main().reset();
        NotificationCenter::defaultCenter().reset();
        Clock::useVirtual(kTestEpoch);
        resetStandIns();
        Reachability::reset();
        NetSettings::setTimeoutScale(1.0);
        NetSettings::setTimeoutScaleRule({});
        NetSettings::setCertificateAuthorityFile({});
        NetSettings::setRedirectRuleMaker({});
        NetSettings::setReplyRule({});
        WebView::setAddressShown({});
        StartedRequests::install();
        Settings::reset();
        // A picture name the bundle lacks would show as a grey square: the
        // test that asks for it fails. A test that points the bundle at a
        // folder of its own turns this off for itself.
        Image::setMissingNameObserver([](const std::string& name) {
            ADD_FAILURE() << "the app asked the bundle for the picture \"" << name
                          << "\", which it lacks: add it to tools/pictures/pictures.json and run scripts/pictures";
        });
    }
};
} // namespace

void installTestEnvironment()
{
    RunLoop::main().bindToCurrentThread();
    Clock::useVirtual(kTestEpoch);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
}

} // namespace platform::testing
