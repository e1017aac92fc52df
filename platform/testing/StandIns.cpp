#include "platform/testing/StandIns.h"

#include "platform/clients/AlipayClient.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/PushClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/clients/WebShopClient.h"
#include "platform/device/Camera.h"
#include "platform/device/CodeScanner.h"
#include "platform/device/LocationManager.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/device/ReverseGeocoder.h"
#include "platform/ui/WebPages.h"

namespace platform::testing {

void resetStandIns()
{
    ClientEvents::shared().clear();
    ShareClient::shared().reset();
    PushClient::reset();
    WeChatClient::reset();
    AlipayClient::shared().reset();
    WebShopClient::reset();
    Camera::setAvailable(true);
    CodeScanner::reset();
    LocationManager::reset();
    ReverseGeocoder::reset();
    PhotoAlbum::reset();
    WebPages::clear();
}

} // namespace platform::testing
