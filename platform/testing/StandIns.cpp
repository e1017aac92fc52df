#include "platform/testing/StandIns.h"

#include "platform/clients/AlipayClient.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/PushClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/clients/WebShopClient.h"

namespace platform::testing {

void resetStandIns()
{
    ClientEvents::shared().clear();
    ShareClient::shared().reset();
    PushClient::reset();
    WeChatClient::reset();
    AlipayClient::shared().reset();
    WebShopClient::reset();
}

} // namespace platform::testing
