/*
 * Starts the dev server before each test; afterwards stops it and resets time-out scaling,
 * certificate file and reachability.
 */
#include "tests/server/ServerTest.h"

#include "platform/net/NetSettings.h"
#include "platform/net/Reachability.h"

namespace platform::testing {

void ServerTest::SetUp()
{
    server.start();
}

void ServerTest::TearDown()
{
    server.stop();
    NetSettings::setTimeoutScale(1.0);
    NetSettings::setTimeoutScaleRule({});
    NetSettings::setCertificateAuthorityFile({});
    Reachability::reset();
}

} // namespace platform::testing
