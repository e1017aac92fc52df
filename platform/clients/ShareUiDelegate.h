#pragma once

#include "platform/clients/ShareResponse.h"

namespace platform {

// A screen that opened the share client's own edit screen and hears how it ended.
class ShareUiDelegate {
public:
    virtual ~ShareUiDelegate() = default;
    virtual void didFinishShare(const ShareResponse& response) { (void)response; }
};

} // namespace platform
